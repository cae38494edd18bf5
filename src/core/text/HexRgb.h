#pragma once

#include <QString>

#include <optional>

namespace mirvo {

// Colours as text, the way the configuration, the calendar folders and the settings window keep
// them: six hex digits RRGGBB, opaque sRGB. Kept apart from any colour type so that the rules can
// be checked without a display.
class HexRgb
{
public:
    // White space around the text and one leading "#" are dropped; exactly six hex digits of
    // either case must remain. The six digits in upper case, or none.
    static std::optional<QString> parse(const QString &text);
    // Components from 0 to 1, each times 255 and rounded to the nearest integer (halves away from
    // zero), as two upper-case digits each, red first, without "#".
    static QString format(double red, double green, double blue);
};

} // namespace mirvo
