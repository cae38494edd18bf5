#pragma once

#include "platform/net/HttpGet.h"

namespace mirvo::platform {

// HttpGet's requests over Qt Network. A library of its own, linked only where requests go out:
// the window module, which installs it at its start, and the tests that fetch over loopback.
class NetworkGet
{
public:
    NetworkGet() = delete;

    // Makes it HttpGet's transport; returns the one installed before.
    static HttpGet::Transport install();
    static void start(const QUrl &url, const HttpGet::Headers &headers, int timeoutMs, QObject *context,
        HttpGet::Done done);
};

} // namespace mirvo::platform
