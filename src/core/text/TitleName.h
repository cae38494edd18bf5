#pragma once

#include <QString>

namespace mirvo {

// File names made from titles (task notes, meeting notes): a title has no length of its own, a
// name on the file system has 255 bytes at most. Such a name keeps 240 bytes of UTF-8, which
// leaves room for a " 2", the ".md" and a save's temporary name.
class TitleName
{
public:
    TitleName() = delete;

    static constexpr qsizetype kMaxBytes = 240;

    // The name itself when it fits; else its longest beginning within `maxBytes` of UTF-8 that ends
    // between two characters as a reader sees them (never inside a letter with its accents or an
    // emoji sequence), without the blanks it then ends with.
    static QString cut(const QString &name, qsizetype maxBytes = kMaxBytes);
};

} // namespace mirvo
