/*
 * Keeps one process-wide lister in a function-local static, which starts out empty and is replaced
 * whole by each setLister() call.
 */
#include "core/assistant/AssistantTools.h"

namespace mirvo {

namespace {

AssistantTools::Lister &installed()
{
    static AssistantTools::Lister lister;
    return lister;
}

} // namespace

void AssistantTools::setLister(Lister lister)
{
    installed() = std::move(lister);
}

QList<MCPSelfTest::Tool> AssistantTools::list(const Config &config)
{
    return installed() ? installed()(config) : QList<MCPSelfTest::Tool>();
}

} // namespace mirvo
