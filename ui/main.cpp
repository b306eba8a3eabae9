#include "accessible.h"
#include "unit1.h"

#include <QApplication>
#include <QFont>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QUORVEL_APP_ID);
    InstallAccessibleInterfaces();
    QApplication::setWindowIcon(QIcon(":/icons/" QUORVEL_APP_ID ".svg"));
    // The window's fonts are the classic Windows ones; where they are missing, the closest
    // metric-compatible faces keep the labels within their fixed widths.
    QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "Arial", "Helvetica"});
    QFont::insertSubstitutions("MS Serif", {"Liberation Serif", "Times New Roman", "Times"});
    TForm1 form1; // creates the About window, hidden
    form1.show();
    return application.exec();
}
