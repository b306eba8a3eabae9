// The classic Windows faces the windows are drawn in, or their closest substitutes.
#pragma once

class QFont;
class QString;

// One of the classic Windows faces, "MS Sans Serif" or "MS Serif", or where it is missing the
// closest metric-compatible faces, which keep the labels within their fixed widths.
QFont ClassicFont(const QString &family);

// The face both windows are drawn in: "MS Sans Serif" at 11 pixels.
QFont WindowFont();
