#pragma once

#include <QUrl>

#include <functional>

namespace mirvo::platform {

// Hands a link or a file to the desktop's opener (xdg-open), as the user's default programs
// would open it. Callers decide beforehand what may be opened; this only opens. Tests put a hook
// in its place so that nothing is launched.
class LinkOpener
{
public:
    using Hook = std::function<bool(const QUrl &)>;

    LinkOpener() = delete;

    // True when the opener was started (or the hook took the link).
    static bool open(const QUrl &url);
    // A web page: a valid http or https address with a host, the only kind a link from outside
    // (a feed, a photo credit) may lead to.
    static bool isWebPage(const QUrl &url);
    // Replaces the opener until it is given an empty hook again; returns the previous one.
    static Hook setHook(Hook hook);
};

} // namespace mirvo::platform
