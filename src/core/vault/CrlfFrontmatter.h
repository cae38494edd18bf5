#pragma once

#include <QString>

#include <functional>

namespace mirvo {

// The frontmatter of a note whose lines end in "\r\n". The block reader takes only line feeds, so
// such a note's head (its block and the empty lines after it) is read and rewritten with line
// feeds, and what the rewrite writes there gets the note's "\r\n" back. Notes whose first line
// ends in a line feed pass through unchanged.
class CrlfFrontmatter
{
public:
    CrlfFrontmatter() = delete;

    // The text with its head's line ends as "\n" when its first line ends in "\r\n".
    static QString readable(const QString &text);
    // The rewrite run on the readable text; the head it returns ends its lines as the note does,
    // and everything after the head stays byte for byte.
    static QString rewrite(const QString &text, const std::function<QString(const QString &)> &rewrite);

private:
    // Where the head ends: after the block (when the note opens one and closes it) and the empty
    // lines after it; 0 for a note whose first line does not end in "\r\n".
    static qsizetype headEnd(const QString &text);
};

} // namespace mirvo
