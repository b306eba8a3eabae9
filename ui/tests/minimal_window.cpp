// The smallest Qt Widgets program with a window of the main window's size: the yardstick for
// the start-up benchmark.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("Minimal window");
    window.setFixedSize(201, 289);
    window.show();
    return application.exec();
}
