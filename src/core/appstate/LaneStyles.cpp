#include "core/appstate/LaneStyles.h"

#include "core/appstate/AppState.h"
#include "core/i18n/Localization.h"
#include "core/tasks/KanbanLanes.h"

namespace mirvo {

// Readers give the defaults and writers do nothing until the lane styles are filled in.
LaneStyles::LaneStyles(AppState &state)
    : m_state(state)
{ }

QString LaneStyles::laneTitle(TaskStatus status) const
{
    return L(KanbanLanes::defaultTitleKey(status));
}

std::optional<QString> LaneStyles::laneHex(TaskStatus) const
{
    return std::nullopt;
}

bool LaneStyles::lanesFilled() const
{
    return m_state.config().laneFilled.value_or(false);
}

bool LaneStyles::laneIsCustomised(TaskStatus) const
{
    return false;
}

void LaneStyles::renameLane(TaskStatus, const QString &)
{ }
void LaneStyles::recolorLane(TaskStatus, const std::optional<QString> &)
{ }
void LaneStyles::resetLane(TaskStatus)
{ }
void LaneStyles::setLanesFilled(bool)
{ }
void LaneStyles::resetAllLaneStyles()
{ }

} // namespace mirvo
