#pragma once

#include "core/markdown/TextEdit.h"

#include <optional>
#include <utility>

namespace mirvo {

// Where the caret may stand and what a selection takes, worked out on the text: never inside a
// task's prefix or chip, and a selection from inside a task's box takes the whole prefix. The text
// needs to hold the caret's line only. Each gives the new caret (or selection), none when it stays.
class CaretPlaces
{
public:
    CaretPlaces() = delete;

    // After the standard moves: Left leaves a prefix towards the indent and a chip at its start,
    // Right and Up or Down leave a prefix towards the title; Right leaves a chip at its end, Up
    // and Down at the nearer end.
    static std::optional<qsizetype> afterLeft(const TextEdit &edit, const ChipAt &chipAt);
    static std::optional<qsizetype> afterRight(const TextEdit &edit, const ChipAt &chipAt);
    static std::optional<qsizetype> afterVertical(const TextEdit &edit, const ChipAt &chipAt);
    // Before ordinary typing: a caret on a task's indent end, bullet or box goes to the title.
    static std::optional<qsizetype> beforeTyping(const TextEdit &edit);
    // A selection that starts inside a task's box and reaches past its prefix starts at the bullet
    // instead; the end that moves keeps moving. The new anchor and caret.
    static std::optional<std::pair<qsizetype, qsizetype>> selectionAtTaskPrefix(const TextEdit &edit);
};

} // namespace mirvo
