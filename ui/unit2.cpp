/*
 * Builds a fixed-size tool window of labels in one group box and centres it the first time it is
 * shown, leaving its place alone after that.
 */
#include "unit2.h"

#include "windowlook.h"
#include "windowtexts.h"

#include <QGroupBox>
#include <QLabel>
#include <QScreen>

TForm2::TForm2(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName("Form2");
    setWindowTitle(Form2Text::Caption);
    ApplyWindowLook(this, 257, 162);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName("GroupBox1");
    GroupBox1->setGeometry(0, 0, 257, 161);
    // Placed relative to the box, which starts at the window's corner, so these are window
    // coordinates too.
    Label5 = NewLabel("Label5", Form2Text::Label5, {56, 16, 127, 13}, GroupBox1);
    Label1 = NewLabel("Label1", Form2Text::Label1, {40, 40, 168, 13}, GroupBox1);
    Label2 = NewLabel("Label2", Form2Text::Label2, {64, 56, 100, 13}, GroupBox1);
    Label3 = NewLabel("Label3", Form2Text::Label3, {16, 88, 129, 13}, GroupBox1);
    Label4 = NewLabel("Label4", Form2Text::Label4, {16, 104, 96, 13}, GroupBox1);
    Label6 = NewLabel("Label6", Form2Text::Label6, {16, 120, 237, 13}, GroupBox1);
    Label7 = NewLabel("Label7", Form2Text::Label7, {16, 136, 153, 13}, GroupBox1);
}

void TForm2::showEvent(QShowEvent *event)
{
    if (!Centred) {
        Centred = true;
        // The whole desktop, not one screen: with two 1920-pixel screens side by side the left
        // edge comes to 1919 - 128 = 1791.
        CentreOn(this, screen() ? screen()->virtualGeometry() : QRect());
    }
    QWidget::showEvent(event);
}
