#include "accessible.h"
#include "decimalseparator.h"
#include "faces.h"
#include "taskbarentry.h"
#include "unit1.h"
#include "windowlook.h"
#ifdef _WIN32
#include "systemlibraries.h"
#endif

#include <QApplication>

int main(int argc, char *argv[])
{
#ifdef _WIN32
    LoadSystemLibrariesFromTheSystemFolderOnly();
#endif
    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QUORVEL_APP_ID);
    InstallAccessibleInterfaces();
    WatchRegionalSettings();
    // A line edit lays out its text in the application's font before it takes its window's: with
    // the window font as the application's too, starting loads no face the windows do not show.
    QApplication::setFont(WindowFont(QGuiApplication::primaryScreen()));
    TForm1 form1; // creates the About window, hidden
    // Qt sends the icon of a window it creates twice over, once the application's icon is set:
    // set just after the window's creation, it goes once.
    form1.winId();
    QApplication::setWindowIcon(ApplicationIcon());
    AttachTaskbarEntry(&form1);
    form1.show();
    return application.exec();
}
