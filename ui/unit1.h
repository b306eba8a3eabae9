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

    QLineEdit *Edit1;      // Unit name
    TSpinEdit *SpinEdit1;  // DamageMin: one unit's lowest damage
    TSpinEdit *SpinEdit2;  // DamageMax: one unit's highest damage
    TSpinEdit *SpinEdit3;  // AttackSkill
    TSpinEdit *SpinEdit4;  // DefenseSkill
    TSpinEdit *SpinEdit5;  // HitPoints
    TSpinEdit *SpinEdit7;  // Quantity: the units in the stack
    TSpinEdit *SpinEdit6;  // EnemyDefenseSkill
    QPushButton *Button2;  // Calculate
    QPushButton *Button3;  // Save
    QPushButton *Button1;  // Quit
    QLineEdit *Edit2;      // Total damage of the stack, a result
    QLineEdit *Edit3;      // Program coefficient, a result; what Save writes
    QPlainTextEdit *Memo1; // What the coefficient means
    QPushButton *Button4;  // About
    QLabel *Label1;        // Label of the unit name
    QLabel *Label2;        // Label of the two damage boxes
    QLabel *Label3;        // The dash between the two damage boxes
    QLabel *Label4;        // Label of the attack skill
    QLabel *Label5;        // Label of the defense skill
    QLabel *Label7;        // Label of the hit points
    QLabel *Label9;        // Label of the quantity
    QLabel *Label8;        // Label of the enemy's defense skill
    QLabel *Label10;       // Label of the total damage
    QLabel *Label11;       // Label of the program coefficient
    QLabel *Label6;        // The maker's notice
    TForm2 *Form2;         // The About window, hidden until About
    TNotice *ResultNotice; // Tells a screen reader Calculate's results, wherever the focus is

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

    char Separator = '.'; // The decimal separator, as last read from the user's settings
    bool Centred = false; // Whether the first show has centred the window on the screen
};
