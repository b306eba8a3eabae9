#include "accessible.h"
#include "application.h"
#include "unit1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QUORVEL_APP_ID);
    InstallAccessibleInterfaces();
    QApplication::setWindowIcon(ApplicationIcon());
    TForm1 form1; // creates the About window, hidden
    form1.show();
    return application.exec();
}
