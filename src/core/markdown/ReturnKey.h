#pragma once

#include "core/markdown/TextEdit.h"

#include <QList>

#include <optional>

namespace mirvo {

// What Return does beyond a line break: it leaves a transcript box below it, continues a task or
// list with a fresh item (numbered items count on), and ends the list on an item left empty. On
// an empty line and in the frontmatter it is a line break and nothing more.
class ReturnKey
{
public:
    ReturnKey() = delete;

    // The rule's edit of the whole note's text, with its transcript sections; none when the
    // standard line break follows.
    static std::optional<EditResult> press(const TextEdit &edit, const QList<TextRange> &transcripts);
};

} // namespace mirvo
