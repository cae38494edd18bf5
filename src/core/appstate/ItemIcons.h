#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace mirvo {

class StateContext;
struct FileNode;

// The custom icons and colours of sidebar items, kept in the configuration under the item's path
// relative to the primary vault (the full path for an item outside it).
class ItemIcons : public QObject
{
    Q_OBJECT
public:
    explicit ItemIcons(StateContext &context, QObject *parent = nullptr);

    // The symbol a sidebar node shows: its own, else "folder" or "doc.text".
    QString iconName(const FileNode &node) const;
    std::optional<QString> customIconName(const QString &item) const;
    std::optional<QString> colorHex(const QString &item) const;
    // The symbol of a note in tabs and lists: its own, else "doc.text".
    QString displayIcon(const QString &note) const;

    // No value removes the entry; an emptied dictionary leaves the configuration.
    void setIcon(const std::optional<QString> &symbol, const QString &item);
    void setColor(const std::optional<QString> &hex, const QString &item);

private:
    QString key(const QString &item) const;

    StateContext &m_context;
};

} // namespace mirvo
