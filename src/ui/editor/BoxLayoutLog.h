#pragma once

#include <QString>

#include <optional>

namespace mirvo {

// The box-layout log: where the styler reserves room beside transcripts and where the painter
// draws their boxes, for telling a layout fault from a styling one. Switched on by
// MIRVO_DEBUG_BOX or a "kasten.debug" file in the logs folder, both read once per process.
class BoxLayoutLog
{
public:
    BoxLayoutLog() = delete;

    // Test this before building a message.
    static bool isOn();
    // Sets the switch for this process whatever the environment says; no value goes back to
    // what the environment and the logs folder said. Tests use it, so that a log test runs
    // beside the others in one process.
    static void setOn(std::optional<bool> on);
    static void write(const QString &message);
};

} // namespace mirvo
