// The classic Windows faces the windows are drawn in, or their closest substitutes.
#pragma once

class QFont;
class QString;

// One of the classic Windows faces, "MS Sans Serif" or "MS Serif", or where it is missing, or on a
// scaled screen where its bitmaps cannot be drawn at the height asked for, the closest TrueType
// faces, which keep the labels within their fixed widths.
QFont ClassicFont(const QString &family);

// The face both windows are drawn in: "MS Sans Serif" at 11 pixels.
QFont WindowFont();
