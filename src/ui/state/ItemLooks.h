#pragma once

#include "core/appstate/FileNode.h"

#include <QColor>
#include <QHash>
#include <QString>

#include <optional>

namespace mirvo {

class AppState;

// The icon value and colour of a sidebar item, as the configuration stores them under the item's
// path relative to the primary vault.
class ItemLooks
{
public:
    explicit ItemLooks(AppState &state);

    std::optional<QString> customIconName(const QString &path) const;
    std::optional<QString> colorHex(const QString &path) const;
    std::optional<QColor> color(const QString &path) const;
    // The item's own icon, else (notes only) the emoji of its frontmatter, else a folder or a page.
    QString rowIcon(const FileNode &node) const;
    // A note in a list: its own icon, else a page.
    QString displayIcon(const QString &path) const;

private:
    QString key(const QString &path) const;

    AppState &m_state;
};

} // namespace mirvo
