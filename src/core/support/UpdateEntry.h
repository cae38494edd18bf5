#pragma once

#include <QString>

#include <optional>

namespace mirvo {

// One version on offer in the update feed. Only `version`, `url` and `notes` are used; the others
// are kept as the feed wrote them.
struct UpdateEntry
{
    QString version;
    std::optional<QString> build;
    std::optional<QString> date;
    QString url; // the download page, opened in the browser
    std::optional<QString> sha256;
    std::optional<QString> notes; // the address of the release notes

    bool operator==(const UpdateEntry &) const = default;
};

} // namespace mirvo
