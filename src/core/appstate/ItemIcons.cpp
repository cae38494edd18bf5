/*
 * Reads and changes the two optional maps in the configuration that hold items' icons and colours.
 * Readers pass through key() and lookup(), where an absent map and an absent entry both come back
 * as no value; iconName() and displayIcon() then put their default in its place. Writers copy the
 * whole configuration, replace one map with the result of with() and hand the copy to
 * updateConfig().
 */
#include "core/appstate/ItemIcons.h"

#include "core/appstate/FileNode.h"
#include "core/appstate/StateContext.h"
#include "core/vault/Vault.h"

namespace mirvo {

namespace {

std::optional<QString> lookup(const std::optional<Config::StringMap> &map, const QString &key)
{
    if (!map)
        return std::nullopt;
    const auto it = map->constFind(key);
    if (it == map->cend())
        return std::nullopt;
    return *it;
}

// Works on its own copy of the map, so the caller's changes only when the result is assigned.
// Taking out the last entry gives no map instead of an empty one, and so does removing a key from
// an absent map.
std::optional<Config::StringMap> with(
    std::optional<Config::StringMap> map, const QString &key, const std::optional<QString> &value)
{
    Config::StringMap out = map.value_or(Config::StringMap());
    if (value)
        out.insert(key, *value);
    else
        out.remove(key);
    if (out.isEmpty())
        return std::nullopt;
    return out;
}

} // namespace

ItemIcons::ItemIcons(StateContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{ }

QString ItemIcons::key(const QString &item) const
{
    return m_context.vault().relativePath(item);
}

QString ItemIcons::iconName(const FileNode &node) const
{
    if (const auto custom = customIconName(node.path))
        return *custom;
    return node.isDirectory ? QStringLiteral("folder") : QStringLiteral("doc.text");
}

std::optional<QString> ItemIcons::customIconName(const QString &item) const
{
    return lookup(m_context.config().itemIcons, key(item));
}

std::optional<QString> ItemIcons::colorHex(const QString &item) const
{
    return lookup(m_context.config().itemColors, key(item));
}

QString ItemIcons::displayIcon(const QString &note) const
{
    return customIconName(note).value_or(QStringLiteral("doc.text"));
}

void ItemIcons::setIcon(const std::optional<QString> &symbol, const QString &item)
{
    Config next = m_context.config();
    next.itemIcons = with(next.itemIcons, key(item), symbol);
    m_context.updateConfig(next);
}

void ItemIcons::setColor(const std::optional<QString> &hex, const QString &item)
{
    Config next = m_context.config();
    next.itemColors = with(next.itemColors, key(item), hex);
    m_context.updateConfig(next);
}

} // namespace mirvo
