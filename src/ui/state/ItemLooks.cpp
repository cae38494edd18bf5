/*
 * Reads icons and colours from two optional maps in the configuration, and the emoji of a note
 * from the index. Configuration lookups first turn the path into its vault-relative key; a missing
 * map and a missing entry both give nothing. No result is kept here, so each call reads the
 * current state.
 */
#include "ui/state/ItemLooks.h"

#include "core/appstate/AppState.h"
#include "core/appstate/IndexResults.h"
#include "ui/style/HexColor.h"

namespace mirvo {

ItemLooks::ItemLooks(AppState &state)
    : m_state(state)
{ }

QString ItemLooks::key(const QString &path) const
{
    return m_state.vault().relativePath(path);
}

std::optional<QString> ItemLooks::customIconName(const QString &path) const
{
    const auto &icons = m_state.config().itemIcons;
    if (!icons)
        return std::nullopt;
    const auto it = icons->constFind(key(path));
    if (it == icons->constEnd())
        return std::nullopt;
    return *it;
}

std::optional<QString> ItemLooks::colorHex(const QString &path) const
{
    const auto &colors = m_state.config().itemColors;
    if (!colors)
        return std::nullopt;
    const auto it = colors->constFind(key(path));
    if (it == colors->constEnd())
        return std::nullopt;
    return *it;
}

std::optional<QColor> ItemLooks::color(const QString &path) const
{
    const auto hex = colorHex(path);
    // Empty when no colour is stored and also when the parser rejects the stored text.
    return hex ? HexColor::parse(*hex) : std::nullopt;
}

QString ItemLooks::rowIcon(const FileNode &node) const
{
    if (auto own = customIconName(node.path))
        return *own;
    if (!node.isDirectory) {
        // The emojis are looked up by the full node path, not by key(). An empty emoji counts as
        // none.
        const auto &emojis = m_state.index().noteEmojis();
        const auto it = emojis.constFind(node.path);
        if (it != emojis.constEnd() && !it->isEmpty())
            return *it;
    }
    return node.isDirectory ? QStringLiteral("folder") : QStringLiteral("doc.text");
}

QString ItemLooks::displayIcon(const QString &path) const
{
    return customIconName(path).value_or(QStringLiteral("doc.text"));
}

} // namespace mirvo
