// What the windows share: the default beep, the decimal separator, and the one place where an
// action's error is shown.
#pragma once

#include "calc.h"

#include <QString>

#include <exception>

class QFont;
class QIcon;
class QLabel;
class QLocale;
class QRect;
class QWidget;

// One of the classic Windows faces, "MS Sans Serif" or "MS Serif", or where it is missing the
// closest metric-compatible faces, which keep the labels within their fixed widths.
QFont ClassicFont(const QString &family);

// The face both windows are drawn in: "MS Sans Serif" at 11 pixels.
QFont WindowFont();

// The look both windows share: button-face colour, the window font, a fixed client area.
void ApplyWindowLook(QWidget *window, int width, int height);

// The application icon: the pictures rendered from its SVG at each size the windows use.
QIcon ApplicationIcon();

// A label with its object name, at its place in the parent.
QLabel *NewLabel(const char *name, const QString &text, const QRect &geometry, QWidget *parent);

// Moves the window's frame to the middle of the area; an empty area leaves it where it is.
void CentreOn(QWidget *window, const QRect &area);

// The system's default beep. Tests replace the sound with a hook of their own.
void Beep();
using TBeepHook = void (*)();
void SetBeepHook(TBeepHook hook);

// The locale's decimal point when it is a single character that is one byte in the system's
// 8-bit encoding, else '.'.
char DecimalSeparator(const QLocale &locale);

// How the system's 8-bit encoding, the one the unit list is written in, encodes a character.
TCodePage SystemCodePage();

// The executable's file name without its folder and from its first "." on, every character
// after the first in lower case.
QString ApplicationTitle(const QString &executablePath);

// The error's message, with a "." when its last character sorts after ".".
QString ErrorBoxText(const QString &message);

// The central handler: shows the error in an application-modal box with an error icon and one
// OK button, titled with the application title.
void ShowError(const std::exception &error);

// Runs one action; an error it throws ends the action and goes to ShowError, so that no
// exception crosses the event loop.
template <typename Action> void RunAction(Action action)
{
    try {
        action();
    } catch (const std::exception &error) {
        ShowError(error);
    }
}
