#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TForm2;
class TNotice;
class TSpinEdit;

// The main window: a unit's figures, the two results and the actions on them.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

    QLineEdit *Edit1;
    TSpinEdit *SpinEdit1;
    TSpinEdit *SpinEdit2;
    TSpinEdit *SpinEdit3;
    TSpinEdit *SpinEdit4;
    TSpinEdit *SpinEdit5;
    TSpinEdit *SpinEdit7;
    TSpinEdit *SpinEdit6;
    QPushButton *Button2;
    QPushButton *Button3;
    QPushButton *Button1;
    QLineEdit *Edit2;
    QLineEdit *Edit3;
    QPlainTextEdit *Memo1;
    QPushButton *Button4;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *Label4;
    QLabel *Label5;
    QLabel *Label7;
    QLabel *Label9;
    QLabel *Label8;
    QLabel *Label10;
    QLabel *Label11;
    QLabel *Label6;
    TForm2 *Form2;
    // Speaks the results of Calculate to a screen reader, wherever the focus is.
    TNotice *ResultNotice;

    char DecimalSeparator() const { return Separator; }

public slots:
    void Button2Click();
    void Button3Click();
    void Button1Click();
    void Button4Click();

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void ReadDecimalSeparator();

    char Separator = '.';
    bool Centred = false;
};
