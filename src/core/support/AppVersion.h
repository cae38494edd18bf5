#pragma once

#include <QString>

namespace mirvo {

// The version of this build of the program, as the project names it ("0.1.0").
class AppVersion
{
public:
    AppVersion() = delete;

    static QString current();
};

} // namespace mirvo
