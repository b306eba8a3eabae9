// The one place where an action's error is shown.
#pragma once

#include <QString>

#include <exception>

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
