#include "core/support/AppVersion.h"

// The build passes the project's version; a build without it still says something comparable.
#ifndef MIRVO_VERSION
#define MIRVO_VERSION "0"
#endif

namespace mirvo {

QString AppVersion::current()
{
    return QStringLiteral(MIRVO_VERSION);
}

} // namespace mirvo
