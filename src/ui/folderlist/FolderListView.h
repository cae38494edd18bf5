#pragma once

#include "core/appstate/BrowseScope.h"
#include "core/vault/NoteMeta.h"
#include "ui/folderlist/FolderListPorts.h"

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace mirvo {

// The notes of one browse scope (a folder, a tag, a day, recent, archive, templates, trash) in
// place of the editor: a header with the scope and its count, a name filter, one row per note (in
// the trash also one per trashed folder) and an empty state. Selecting a note's row opens the note;
// a right-click only shows the row's menu.
class FolderListView : public QWidget
{
    Q_OBJECT
public:
    FolderListView(FolderListPorts ports, QWidget *parent = nullptr);

    void setScope(const BrowseScope &scope);
    const BrowseScope &scope() const { return m_scope; }
    void setFilter(const QString &text);

    // What the list shows, brought up to date first when it was left behind while hidden.
    QList<NoteMeta> listed();
    QString countText();
    bool showsEmptyState();
    // An item of a row's context menu; one without an action is shown disabled.
    struct MenuItem
    {
        enum class Action { none, restore, deletePermanently, reveal, copyPath, sharePdf, archive, trash };
        QString title;
        QString symbol;
        Action action = Action::none;
        bool destructive = false;
    };
    // The context menu of a note's row, by the scope.
    QList<MenuItem> menuItems() const;
    // The context menu of the note's row; its actions act on the note.
    std::unique_ptr<QMenu> rowMenu(const QString &path);

    // Narrowed by a search text: lower-cased and trimmed of blanks, matched against note names.
    static QList<NoteMeta> filtered(const QList<NoteMeta> &notes, const QString &search);
    // "dd.MM.yyyy HH:mm" in German whatever the interface language.
    static QString formatModified(const QDateTime &when);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void act(MenuItem::Action action, const QString &path);
    void reload();
    // A new index or another open note: the rows now when shown, else when next shown. Hidden
    // behind the editor, the list would otherwise rebuild a row per note at every saved keystroke.
    void followIndex();
    void catchUp();
    void showRowMenu(const QPoint &pos);
    void rowChosen();

    FolderListPorts m_ports;
    BrowseScope m_scope = BrowseScope::of(BrowseScope::Kind::recent);
    QList<NoteMeta> m_notes;
    QLabel *m_symbol = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_count = nullptr;
    QToolButton *m_dailyNote = nullptr;
    QLineEdit *m_filter = nullptr;
    QStackedWidget *m_content = nullptr;
    QListWidget *m_list = nullptr;
    QWidget *m_empty = nullptr;
    QLabel *m_templatesHint = nullptr;
    QPushButton *m_createTemplates = nullptr;
    bool m_filling = false;
    bool m_stale = false;
};

} // namespace mirvo
