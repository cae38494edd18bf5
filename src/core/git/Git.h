#pragma once

namespace mirvo {

// Git auto-commit of vault changes.
class Git
{
public:
    Git() = delete;

    // The process-wide switch: nothing is committed, pulled or pushed while it is off.
    static bool autoCommitEnabled();
    static void setAutoCommitEnabled(bool enabled);
};

} // namespace mirvo
