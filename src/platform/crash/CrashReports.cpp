#include "platform/crash/CrashReports.h"

namespace mirvo::platform {

QList<CrashReport> CrashReports::newest(int limit)
{
    Q_UNUSED(limit);
    return {};
}

} // namespace mirvo::platform
