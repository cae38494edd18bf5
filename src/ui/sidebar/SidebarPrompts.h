#pragma once

#include "ui/sidebar/SidebarPorts.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace mirvo {

// The four name prompts of the sidebar: new note, new folder, rename an item, rename a vault. Each
// asks for one name and hands it to the state; where new items go is read when "Create" is
// pressed. The requests of menus elsewhere (new note, new folder, rename) arrive through the
// navigation's request counters.
class SidebarPrompts : public QObject
{
    Q_OBJECT
public:
    struct Question
    {
        QString title;
        QString message; // may be empty
        QString placeholder;
        QString text; // what the field starts with
        QString confirm; // "Create" or "Rename"
    };
    // The typed text, or none when the prompt was cancelled.
    using Ask = std::function<std::optional<QString>(const Question &)>;

    SidebarPrompts(SidebarPorts ports, QWidget *dialogParent);
    // Tests answer the prompts themselves.
    void setAsk(Ask ask) { m_ask = std::move(ask); }

    void newNote();
    void newFolder();
    void renameItem();
    void renameVault(const QString &id, const QString &currentName);

    QString newNoteHelp() const;
    QString newFolderHelp() const;
    QString targetHint() const;

private:
    std::optional<QString> ask(const Question &q) const;

    SidebarPorts m_ports;
    QWidget *m_dialogParent;
    Ask m_ask;
};

} // namespace mirvo
