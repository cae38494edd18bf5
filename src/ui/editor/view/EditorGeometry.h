#pragma once

#include "core/text/TextRange.h"

#include <QList>
#include <QSet>

#include <optional>

namespace mirvo {

// The rules of the text column and of the folded transcripts, apart from the widget so that they
// can be checked on their own.
class EditorGeometry
{
public:
    EditorGeometry() = delete;

    static constexpr double kMinimumMargin = 40;
    static constexpr double kDefaultColumn = 800;
    static constexpr double kTopInset = 12;
    static constexpr double kMinimumWidth = 120;
    // The document keeps this much room left and right of the text inside the viewport, so that
    // the boxes drawn around the text (12 points out) stay inside the area the viewport paints;
    // the rest of the column margin lies outside the viewport.
    static constexpr double kFrameMargin = 24;
    // Resizes closer together than this belong to one live resize.
    static constexpr int kResizeSettleMs = 150;

    // The distance from the view's edge to the text on either side. A maximum width above 0
    // centres a column that wide; 0 or below uses the full width; none (or no state) an
    // 800-point column.
    static double margin(double width, bool hasState, std::optional<qint64> editorMaxWidth);

    // Where a caret inside the body of a folded transcript goes: after the section's last line,
    // or, when it came from below (previous caret after the section), to the end of the heading
    // line. None when the caret is not inside a folded body.
    static std::optional<qsizetype> caretOutOfFold(const QString &text, qsizetype caret,
        const QList<TextRange> &sections, const QSet<int> &expanded,
        std::optional<qsizetype> previous = std::nullopt);
};

} // namespace mirvo
