// What assistive technologies see of the program's widgets. Qt's own interfaces let a client
// write into a read-only line edit, show a composite spin box as a filler with loose arrow
// buttons, and list a text box's hidden scroll bars; these interfaces replace them.
#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// The interface for the program's line edits, spin boxes, read-only text boxes, notices and
// windows, or nullptr for Qt's own.
QAccessibleInterface *ProgramAccessibleInterface(const QString &className, QObject *object);

// Installs ProgramAccessibleInterface, and the order in which a screen reader hears of focus and
// selection, once; call it after the application object exists.
void InstallAccessibleInterfaces();
