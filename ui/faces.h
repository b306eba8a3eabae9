// The classic Windows faces the windows are drawn in, or their closest substitutes.
#pragma once

class QFont;
class QLineEdit;
class QScreen;
class QWidget;

// The face both windows are drawn in on that screen (none counts as unscaled): "MS Sans Serif" at
// 11 pixels, or where it is missing, or on a scaled screen where its bitmaps cannot be drawn at
// the height asked for, the closest TrueType face, narrowed to keep the labels within their fixed
// widths.
QFont WindowFont(const QScreen *screen);

// The main window's explanation on that screen: "MS Serif" at 9 pixels, or its closest TrueType
// substitute, as the window font.
QFont MemoFont(const QScreen *screen);

// Gives the widget the face that `face` returns for the screen its window is on:
// now, when the window is shown, when it moves to another screen and when that screen's scale
// changes.
void KeepFace(QWidget *widget, QFont (*face)(const QScreen *screen));

// Gives the name box the window face for its screen, as KeepFace does, or where that face cannot
// draw every character of its text, the TrueType face of the family; again whenever the text
// changes.
void KeepNameFace(QLineEdit *edit);
