// The pieces of a text that a screen reader asks for by offset: a character, a word, a
// sentence, a paragraph, a line, or the whole text.
#pragma once

#include <QAccessible>
#include <QList>
#include <QString>

// A piece of the text and where it stands; with no such piece, an empty text at -1, -1.
struct TTextSegment {
    QString Text;
    int Start = -1;
    int End = -1;
};

enum class TSegmentQuery { At, Before, After };

// The piece at, before or after the offset, in UTF-16 units; -1 stands for the end of the text,
// any other offset outside 0..text.size() has no piece. At the end of the text the last piece is
// the current one, except for characters, where there is none. lineStarts are the offsets at
// which the layout's lines begin, besides 0; a single line has none.
TTextSegment TextSegment(const QString &text, int offset, QAccessible::TextBoundaryType boundary,
                         TSegmentQuery query, const QList<int> &lineStarts = {});
