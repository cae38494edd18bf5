#pragma once

#include <QMetaType>

namespace mirvo {

// The paragraph values the styler sets, in points. Zero means "default" for each field, as a
// fresh paragraph style has it; the text view maps them onto its block format.
struct ParagraphStyle
{
    double lineSpacing = 0;
    double paragraphSpacing = 0; // below the paragraph
    double paragraphSpacingBefore = 0; // above the paragraph
    double minimumLineHeight = 0;
    double maximumLineHeight = 0;

    bool operator==(const ParagraphStyle &) const = default;
};

} // namespace mirvo

Q_DECLARE_METATYPE(mirvo::ParagraphStyle)
