#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace mirvo {

// The plain text a sidebar item travels as while it is dragged: "mirvo-move", U+0001 and the
// item's absolute path. Task tokens are plain text too; only the prefix tells them apart.
class MoveToken
{
public:
    MoveToken() = delete;

    static QString encode(const QString &path);
    // The path of a well-formed token: exactly two parts around one U+0001, the first the prefix.
    static std::optional<QString> decode(const QString &token);
    // The path of a dropped token, only when it names an existing item strictly inside one of the
    // vault folders (symbolic links resolved on both sides). Text from another program may carry
    // any path; it must never make the program move files it does not manage.
    static std::optional<QString> accept(const QString &token, const QStringList &vaultRoots);
};

} // namespace mirvo
