#pragma once

#include <QString>

namespace mirvo {

// Orders version texts as the update feed writes them: "1.10" after "1.9", "1.0-beta.2" before
// "1.0-beta.10" and before "1.0", a leading "v" ignored.
class VersionCompare
{
public:
    VersionCompare() = delete;

    // -1 when `a` is older than `b`, 0 when they are the same version, 1 when `a` is newer.
    static int compare(const QString &a, const QString &b);
};

} // namespace mirvo
