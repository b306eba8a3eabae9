// The look both windows share: colours, face, fixed size, place, labels and icon.
#pragma once

class QIcon;
class QLabel;
class QRect;
class QString;
class QWidget;

// The look both windows share: button-face colour, the window font, a fixed client area.
void ApplyWindowLook(QWidget *window, int width, int height);

// The application icon: the pictures rendered from its SVG at each size the windows use.
QIcon ApplicationIcon();

// A label with its object name, at its place in the parent.
QLabel *NewLabel(const char *name, const QString &text, const QRect &geometry, QWidget *parent);

// Moves the window's frame to the middle of the area; an empty area leaves it where it is.
void CentreOn(QWidget *window, const QRect &area);
