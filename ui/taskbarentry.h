// The program's one taskbar entry.
#pragma once

#include <Qt>

class QWidget;

// The kind of window the main window is. On Windows a tool window, which has no taskbar entry
// of its own; elsewhere an ordinary window, since the desktop lists only those.
Qt::WindowFlags MainWindowType();

// On Windows, gives the program its one taskbar entry, bearing the application title, as the
// owner of the main window: activating the entry brings the main window forward, closing it
// closes the main window, and closing the main window ends both; its thumbnail and Peek show
// the main window. Elsewhere the main window is the entry, and this does nothing. Call before
// the main window is first shown.
void AttachTaskbarEntry(QWidget *mainWindow);
