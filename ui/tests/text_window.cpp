// A window of the main window's size with two line edits holding text and a button, the focus in
// the first: what every window with text pays at start-up (fonts, the input context), and the
// start-up benchmark's yardstick.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("Text window");
    window.setFixedSize(201, 289);
    auto *first = new QLineEdit("Unit", &window);
    first->setGeometry(64, 5, 129, 21);
    auto *second = new QLineEdit("1", &window);
    second->setGeometry(72, 29, 57, 22);
    auto *button = new QPushButton("Calculate", &window);
    button->setGeometry(128, 53, 65, 28);
    first->setFocus();
    window.show();
    return application.exec();
}
