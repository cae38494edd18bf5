#pragma once

#include "core/text/TextRange.h"

#include <QString>

#include <optional>

namespace mirvo {

// Fenced code blocks as the styler recognises them: a line that opens with three backticks up to
// the next line holding three backticks and nothing but blanks.
class FencedCode
{
public:
    FencedCode() = delete;

    // The first fenced code block that meets the probe, from its opening line's start to the end
    // of its closing fence (without the line break). Only lines that open with a fence are
    // looked at: running the block pattern over a whole long note costs more than an edit may.
    static std::optional<TextRange> meeting(const QString &text, TextRange probe);
};

} // namespace mirvo
