#pragma once

#include <QString>

namespace mirvo {

// Where a new or moved item goes so that it never replaces one that is there: the name itself
// when it is free, else the base, a blank and 2, 3, … before the extension ("Plan 2.md").
class FreeName
{
public:
    FreeName() = delete;

    // The path of the first free candidate for `name` in `folder`.
    static QString in(const QString &folder, const QString &name);
    // The name split as a path is split: the extension is the text after the last "." (without
    // it); a name without one, or with a leading dot only, has an empty extension.
    static QString base(const QString &name);
    static QString extension(const QString &name);
};

} // namespace mirvo
