/*
 * Works on plain numbers and text offsets, changing nothing: one function centres the text column,
 * the other moves a caret out of a folded body.
 */
#include "ui/editor/view/EditorGeometry.h"

#include <QString>

#include <algorithm>

namespace mirvo {

double EditorGeometry::margin(double width, bool hasState, std::optional<qint64> editorMaxWidth)
{
    if (hasState && editorMaxWidth) {
        if (*editorMaxWidth <= 0)
            return kMinimumMargin;
        // Width 1000 with maximum 600 gives 200 a side; width 620 would give 10, so 40 is used.
        return std::max((width - double(*editorMaxWidth)) / 2, kMinimumMargin);
    }
    return std::max((width - kDefaultColumn) / 2, kMinimumMargin);
}

std::optional<qsizetype> EditorGeometry::caretOutOfFold(const QString &text, qsizetype caret,
    const QList<TextRange> &sections, const QSet<int> &expanded, std::optional<qsizetype> previous)
{
    const qsizetype n = text.size();
    if (n == 0)
        return std::nullopt;
    for (int i = 0; i < sections.size(); ++i) {
        if (expanded.contains(i))
            continue;
        const TextRange s = sections[i];
        const qsizetype nl = text.indexOf(u'\n', s.location);
        const qsizetype headingEnd = nl < 0 ? n : nl + 1;
        // The section is only its heading line, so it has no body to hide.
        if (headingEnd >= s.end())
            continue;
        if (caret < headingEnd || caret > s.end())
            continue;
        if (previous && *previous > s.end())
            return headingEnd - 1;
        // Starting one character early finds a newline that is itself the section's last
        // character.
        const qsizetype lastNl = text.indexOf(u'\n', std::max<qsizetype>(s.end() - 1, 0));
        return std::min(lastNl < 0 ? n : lastNl + 1, n);
    }
    return std::nullopt;
}

} // namespace mirvo
