#pragma once

#include "core/tasks/TaskStatus.h"

#include <QString>

#include <functional>
#include <optional>

namespace mirvo {

class StateContext;
struct Config;

// The lane titles and colours the user chose (the configuration's laneNames, laneColors and
// laneFilled). Every view that names or colours a task status asks here. Writers change the state's
// configuration and save it at once; a failed save says "Save failed: …" in the status line.
class LaneStyles
{
public:
    explicit LaneStyles(StateContext &context);

    QString laneTitle(TaskStatus status) const;
    // The custom colour as six hex digits when one is stored and readable; the views fall back to
    // the lane's own colour otherwise.
    std::optional<QString> laneHex(TaskStatus status) const;
    bool lanesFilled() const;
    bool laneIsCustomised(TaskStatus status) const;

    void renameLane(TaskStatus status, const QString &name);
    void recolorLane(TaskStatus status, const std::optional<QString> &hex);
    void resetLane(TaskStatus status);
    void setLanesFilled(bool filled);
    void resetAllLaneStyles();

private:
    // Changes a copy of the configuration, publishes it and saves it.
    void write(const std::function<void(Config &)> &change);

    StateContext &m_context;
};

} // namespace mirvo
