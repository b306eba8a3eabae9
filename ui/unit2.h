#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;

// The About window: the program's version and the maker's contact lines. A tool window of the
// main window that stays on top; closing it only hides it.
class TForm2 : public QWidget {
    Q_OBJECT

public:
    explicit TForm2(QWidget *parent = nullptr);

    QGroupBox *GroupBox1; // Fills the window, without a caption; holds the labels
    QLabel *Label5;       // The program's version
    QLabel *Label1;       // The maker's notice: the year and the author
    QLabel *Label2;       // The maker's company
    QLabel *Label3;       // The maker's e-mail address
    QLabel *Label4;       // The maker's network mail address
    QLabel *Label6;       // The maker's postal address
    QLabel *Label7;       // The maker's phone number

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool Centred = false; // Whether the first show has centred the window on the desktop
};
