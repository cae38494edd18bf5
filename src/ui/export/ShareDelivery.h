#pragma once

#include "ui/export/ShareTarget.h"

#include <QString>

#include <functional>

class QMenu;

namespace mirvo {

// Hands a file to the desktop in one of the share menu's ways.
class ShareDelivery
{
public:
    ShareDelivery() = delete;

    // False when the desktop did not take it (no clipboard, no xdg-email, no program for it).
    static bool deliver(ShareTarget target, const QString &file);

    // Adds the four ways to a menu as actions (object names "shareCopy", "shareEmail",
    // "shareOpen", "shareReveal"), each calling `chosen` with its target.
    static void addTargets(QMenu &menu, const std::function<void(ShareTarget)> &chosen);
};

} // namespace mirvo
