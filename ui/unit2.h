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

    QGroupBox *GroupBox1;
    QLabel *Label5;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *Label4;
    QLabel *Label6;
    QLabel *Label7;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool Centred = false;
};
