#include "textsegments.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <vector>

namespace {

// Where the pieces of the text are cut, from 0 to the end, ascending and without repeats.
std::vector<int> Cuts(const QString &text, QAccessible::TextBoundaryType boundary,
                      const QList<int> &lineStarts)
{
    const int length = static_cast<int>(text.size());
    std::vector<int> cuts{0};
    const auto finderCuts = [&](QTextBoundaryFinder::BoundaryType type, bool itemsOnly) {
        QTextBoundaryFinder finder(type, text);
        for (int at = finder.toNextBoundary(); at > 0 && at < length;
             at = finder.toNextBoundary()) {
            // A word's pieces are the words and the runs between them, not every break inside
            // a run of spaces.
            constexpr auto item = QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem;
            if (!itemsOnly || (finder.boundaryReasons() & item))
                cuts.push_back(at);
        }
    };
    switch (boundary) {
    case QAccessible::CharBoundary:
        finderCuts(QTextBoundaryFinder::Grapheme, false);
        break;
    case QAccessible::WordBoundary:
        finderCuts(QTextBoundaryFinder::Word, true);
        break;
    case QAccessible::SentenceBoundary:
        finderCuts(QTextBoundaryFinder::Sentence, false);
        break;
    case QAccessible::ParagraphBoundary:
        for (int at = 0; (at = static_cast<int>(text.indexOf(u'\n', at))) >= 0 && ++at < length;)
            cuts.push_back(at);
        break;
    case QAccessible::LineBoundary:
        for (const int at : lineStarts)
            if (at > 0 && at < length)
                cuts.push_back(at);
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        break;
    case QAccessible::NoBoundary:
        break;
    }
    cuts.push_back(length);
    return cuts;
}

} // namespace

TTextSegment TextSegment(const QString &text, int offset, QAccessible::TextBoundaryType boundary,
                         TSegmentQuery query, const QList<int> &lineStarts)
{
    const int length = static_cast<int>(text.size());
    if (offset == -1)
        offset = length;
    if (length == 0 || offset < 0 || offset > length)
        return {};

    const std::vector<int> cuts = Cuts(text, boundary, lineStarts);
    const int pieces = static_cast<int>(cuts.size()) - 1;
    // The current piece: the one the offset stands in; at the end, the last one, or for
    // characters the empty place after the last.
    int current =
        static_cast<int>(std::upper_bound(cuts.begin(), cuts.end(), offset) - cuts.begin()) - 1;
    if (offset == length)
        current = boundary == QAccessible::CharBoundary ? pieces : pieces - 1;

    int wanted = current;
    if (query == TSegmentQuery::Before)
        wanted = current - 1;
    else if (query == TSegmentQuery::After)
        wanted = current + 1;
    if (wanted < 0 || wanted >= pieces)
        return {};
    const int start = cuts[wanted];
    const int end = cuts[wanted + 1];
    return {text.mid(start, end - start), start, end};
}
