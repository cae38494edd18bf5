/*
 * Answers lane titles, colours and the fill flag from the configuration, and changes them along
 * one path. Each setter gives write() a lambda that edits a copy of the configuration; write()
 * publishes that copy before saving it, so a failed save does not take the change back. Names and
 * colours are keyed by the status's rawValue(), and a missing entry stands for the default.
 */
#include "core/appstate/LaneStyles.h"

#include "core/appstate/StateContext.h"
#include "core/appstate/StatusModel.h"
#include "core/i18n/Localization.h"
#include "core/tasks/KanbanLanes.h"
#include "core/text/HexRgb.h"
#include "core/text/Text.h"

namespace mirvo {

namespace {

// Removes the lane's entry and drops the whole map once it is empty: the file never holds "{}".
void removeEntry(std::optional<Config::StringMap> &map, TaskStatus status)
{
    if (!map)
        return;
    map->remove(status.rawValue());
    if (map->isEmpty())
        map.reset();
}

void setEntry(std::optional<Config::StringMap> &map, TaskStatus status, const QString &value)
{
    if (!map)
        map.emplace();
    map->insert(status.rawValue(), value);
}

QString defaultTitle(TaskStatus status)
{
    return L(KanbanLanes::defaultTitleKey(status));
}

} // namespace

LaneStyles::LaneStyles(StateContext &context)
    : m_context(context)
{ }

// A stored name that is empty after trimming counts as no name and falls through to the default
// title.
QString LaneStyles::laneTitle(TaskStatus status) const
{
    const auto &names = m_context.config().laneNames;
    if (names) {
        const auto found = names->constFind(status.rawValue());
        if (found != names->constEnd()) {
            const QString title = trimBlanks(*found);
            if (!title.isEmpty())
                return title;
        }
    }
    return defaultTitle(status);
}

// The stored text is parsed on each read, as recolorLane() stores it unchecked. Text that does not
// parse gives no colour, yet laneIsCustomised() still counts its entry.
std::optional<QString> LaneStyles::laneHex(TaskStatus status) const
{
    const auto &colors = m_context.config().laneColors;
    if (!colors)
        return std::nullopt;
    const auto found = colors->constFind(status.rawValue());
    if (found == colors->constEnd())
        return std::nullopt;
    return HexRgb::parse(*found);
}

bool LaneStyles::lanesFilled() const
{
    return m_context.config().laneFilled.value_or(false);
}

bool LaneStyles::laneIsCustomised(TaskStatus status) const
{
    const Config &config = m_context.config();
    return (config.laneNames && config.laneNames->contains(status.rawValue()))
        || (config.laneColors && config.laneColors->contains(status.rawValue()));
}

// Entering the default title removes the entry just as an empty name does, so the lane follows
// defaultTitle() again and does not hold a fixed copy of its text.
void LaneStyles::renameLane(TaskStatus status, const QString &name)
{
    const QString title = trimBlanks(name);
    write([&](Config &config) {
        if (title.isEmpty() || title == defaultTitle(status))
            removeEntry(config.laneNames, status);
        else
            setEntry(config.laneNames, status, title);
    });
}

void LaneStyles::recolorLane(TaskStatus status, const std::optional<QString> &hex)
{
    write([&](Config &config) {
        if (hex)
            setEntry(config.laneColors, status, *hex);
        else
            removeEntry(config.laneColors, status);
    });
}

void LaneStyles::resetLane(TaskStatus status)
{
    write([&](Config &config) {
        removeEntry(config.laneNames, status);
        removeEntry(config.laneColors, status);
    });
}

void LaneStyles::setLanesFilled(bool filled)
{
    write([&](Config &config) {
        // Off is the absence of the key, never a stored false.
        if (filled)
            config.laneFilled = true;
        else
            config.laneFilled.reset();
    });
}

// All three resets share one write(), so the configuration is published and saved once.
void LaneStyles::resetAllLaneStyles()
{
    write([](Config &config) {
        config.laneNames.reset();
        config.laneColors.reset();
        config.laneFilled.reset();
    });
}

void LaneStyles::write(const std::function<void(Config &)> &change)
{
    // Only the one key changes: vaults, calendars and the watcher stay as they are.
    Config config = m_context.config();
    // The change runs on the copy first; setConfig() and save() then both take the finished
    // configuration, never a half-changed one.
    change(config);
    m_context.setConfig(config);
    // The screen already shows the change; say that the file does not have it.
    if (const Done saved = config.save(); !saved.ok())
        m_context.status().setText(L("Save failed: %@", saved.error()));
}

} // namespace mirvo
