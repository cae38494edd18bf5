/*
 * Turns mouse and drag events of the list's viewport into hover grips, drags, drops and menus. An
 * event filter sees them before the list does: a press on the handle column remembers the item's
 * path, a long enough move starts the drag, and a drop resolves its row to a destination and asks
 * the file operations for the move. One drop folder is tracked at a time, shared by the highlight
 * and the spring loader. Menus are built anew for each request, and what is chosen comes back as a
 * string id to itemAction or vaultAction.
 */
#include "ui/sidebar/SidebarTreeControls.h"

#include "core/appstate/ArchiveTrash.h"
#include "core/appstate/FileOperations.h"
#include "core/appstate/FrontmatterEdits.h"
#include "core/appstate/IndexResults.h"
#include "core/appstate/ItemIcons.h"
#include "core/appstate/Navigation.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/VaultList.h"
#include "core/appstate/VaultRuntimes.h"
#include "core/i18n/Localization.h"
#include "core/sidebar/MoveToken.h"
#include "ui/export/NoteExport.h"
#include "ui/export/ShareDelivery.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/kit/FileReveal.h"
#include "ui/sidebar/IconPickerView.h"
#include "ui/sidebar/SidebarList.h"
#include "ui/sidebar/SidebarModel.h"
#include "ui/sidebar/SidebarPrompts.h"
#include "ui/style/Brand.h"
#include "ui/style/QuorvelColors.h"
#include "ui/style/Tones.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

namespace mirvo {

namespace {

constexpr int kHandleColumn = 1;

// Narrows a row's selection to files and folders. Rows of other kinds give none, which keeps them
// from having a grip, a drag or an item menu.
std::optional<SidebarSelection> itemSelection(const QModelIndex &row)
{
    auto s = SidebarModel::selectionOf(row);
    if (s && (s->kind() == SidebarSelection::Kind::file || s->kind() == SidebarSelection::Kind::folder))
        return s;
    return std::nullopt;
}

} // namespace

// The spring loader knows folders by path, so both callbacks look the row up when they run: the
// model may have changed since the drag reached it. A folder that no longer has a row answers the
// first callback like an expanded one, and the second does nothing for it.
SidebarTreeControls::SidebarTreeControls(SidebarPorts ports, SidebarList &list, SidebarPrompts &prompts)
    : QObject(&list)
    , m_ports(ports)
    , m_list(list)
    , m_prompts(prompts)
    , m_spring(ports.scheduler,
          { [this](const QString &folder) {
               const QModelIndex row = m_list.rowFor(SidebarSelection::folder(folder));
               return !row.isValid() || m_list.isExpanded(row);
           },
              [this](const QString &folder) {
                  const QModelIndex row = m_list.rowFor(SidebarSelection::folder(folder));
                  if (row.isValid())
                      m_list.expand(row);
              } })
{
    // exec() returns only when the picker has closed. vaultAction relies on that for m_picking, so
    // a replacement set through setPickIcon has to finish before it returns too.
    m_pickIcon = [this](const std::optional<QString> &current,
                     std::function<void(const std::optional<QString> &)> onPick) {
        IconPickerView picker(current, IconPickerView::symbols, std::move(onPick), m_list.window());
        picker.exec();
    };
    m_list.setContextMenuPolicy(Qt::CustomContextMenu);
    // Without tracking, moves arrive only while a button is held, and hovering would show no grip.
    m_list.setMouseTracking(true);
    m_list.viewport()->setAcceptDrops(true);
    // Item views get their mouse and drop events on the viewport, so a filter on the list itself
    // would miss them.
    m_list.viewport()->installEventFilter(this);
    connect(&m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const QModelIndex row = rowAt(pos);
        if (!row.isValid())
            return;
        // The menu is modal here and is freed once exec() returns, together with its actions.
        if (auto menu = menuFor(row))
            menu->exec(m_list.viewport()->mapToGlobal(pos));
    });
}

SidebarTreeControls::~SidebarTreeControls() = default;

QStringList SidebarTreeControls::vaultRoots() const
{
    QStringList roots;
    for (const VaultRuntime &v : m_ports.vaults.list())
        roots << v.vault.root();
    return roots;
}

// An id that matches no vault gives an empty string, which dropOn takes as a refusal.
QString SidebarTreeControls::vaultRoot(const QString &vaultId) const
{
    for (const VaultRuntime &v : m_ports.vaults.list())
        if (v.id == vaultId)
            return v.vault.root();
    return {};
}

QModelIndex SidebarTreeControls::rowAt(const QPoint &pos) const
{
    // A hit may be in the handle column, while the row's selection and vault id are asked for by
    // its first column.
    const QModelIndex at = m_list.indexAt(pos);
    return at.isValid() ? at.siblingAtColumn(0) : QModelIndex();
}

bool SidebarTreeControls::onHandle(const QModelIndex &row, const QPoint &pos) const
{
    if (!row.isValid())
        return false;
    const QRect rect = m_list.visualRect(row);
    // The header's offset is taken off so that the edge follows horizontal scrolling: a section at
    // 200 with the header scrolled by 30 begins at x = 170.
    const int handleLeft = m_list.header()->sectionPosition(kHandleColumn) - m_list.header()->offset();
    // The handle reaches from that edge to the right without limit. The rectangle is tested with
    // an x of its own, just inside its left side, so it decides on the height alone.
    return pos.x() >= handleLeft && rect.contains(QPoint(rect.left() + 1, pos.y()));
}

void SidebarTreeControls::hoverRow(const QPoint &pos)
{
    // Over empty space this index is invalid and equals an already cleared m_hovered, so nothing
    // is redone. Within the same gripped row the early return also spares drawing the icon on each
    // move.
    const QModelIndex at = m_list.indexAt(pos).siblingAtColumn(kHandleColumn);
    if (at == QModelIndex(m_hovered))
        return;
    // The old grip goes before a new one is set, so that at most one row shows it. The persistent
    // index turns invalid if its row was removed meanwhile.
    if (m_hovered.isValid())
        m_list.model()->setData(m_hovered, QVariant(), Qt::DecorationRole);
    m_hovered = QPersistentModelIndex();
    const QModelIndex row = rowAt(pos);
    if (!row.isValid())
        return;
    QString symbol;
    QString tip;
    if (SidebarList::vaultIdOf(row)) {
        symbol = QStringLiteral("ellipsis");
        tip = L("Manage %@", row.data().toString());
    } else if (itemSelection(row)) {
        symbol = QStringLiteral("line.3.horizontal");
        tip = L("Drag to move");
    } else {
        return;
    }
    // Set only for a row that gets a grip; over other rows m_hovered stays empty.
    m_hovered = QPersistentModelIndex(at);
    m_list.model()->setData(
        at, SymbolIcons::icon(symbol, Tones::tertiary(m_list.palette()), 12), Qt::DecorationRole);
    m_list.model()->setData(at, tip, Qt::ToolTipRole);
}

void SidebarTreeControls::startDrag(const QString &path)
{
    // The drag takes ownership of the mime data, and Qt deletes the drag object itself once it is
    // over.
    auto *drag = new QDrag(&m_list);
    auto *mime = new QMimeData();
    mime->setText(MoveToken::encode(path));
    drag->setMimeData(mime);
    drag->setPixmap(
        SymbolIcons::pixmap(QStringLiteral("line.3.horizontal"), 12, Tones::tertiary(m_list.palette())));
    // exec() runs until the drag ends. Move is the action proposed by default, with copy offered
    // as well.
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

// Makes the row the one drop target; an invalid row or one that is no folder clears it.
void SidebarTreeControls::setDropTarget(const QModelIndex &row)
{
    std::optional<QString> folder;
    if (row.isValid()) {
        const auto s = SidebarModel::selectionOf(row);
        if (s && s->kind() == SidebarSelection::Kind::folder)
            folder = s->text();
    }
    // Targets are compared by folder path, so moves within one row leave the tint alone and do not
    // report the folder to the spring loader again.
    if (folder == m_dropFolder)
        return;
    if (m_dropRow.isValid())
        m_list.model()->setData(m_dropRow, QVariant(), Qt::BackgroundRole);
    m_dropRow = QPersistentModelIndex();
    // The spring loader hears that the old folder was left before it hears of the new one.
    if (m_dropFolder)
        m_spring.targeted(*m_dropFolder, false);
    m_dropFolder = folder;
    if (!folder)
        return;
    QColor fill = Brand::blue();
    fill.setAlphaF(0.12f);
    m_dropRow = QPersistentModelIndex(row);
    m_list.model()->setData(row, QBrush(fill), Qt::BackgroundRole);
    m_spring.targeted(*folder, true);
}

std::optional<QString> SidebarTreeControls::dropTarget() const
{
    return m_dropFolder;
}

bool SidebarTreeControls::dropOn(const QModelIndex &row, const QMimeData &data)
{
    // Cleared before any check, so the tint and the pending opening end even when the drop is
    // refused.
    setDropTarget(QModelIndex());
    if (!row.isValid() || !data.hasText())
        return false;
    QString destination;
    // A vault header stands for the root folder of its vault.
    if (const auto vaultId = SidebarList::vaultIdOf(row)) {
        destination = vaultRoot(*vaultId);
    } else {
        const auto s = SidebarModel::selectionOf(row);
        if (!s || s->kind() != SidebarSelection::Kind::folder)
            return false;
        destination = s->text();
    }
    // Only items of the configured vaults move, whatever path the text names.
    const auto path = MoveToken::accept(data.text(), vaultRoots());
    // The destination is empty when the header's vault is no longer in the list.
    if (!path || destination.isEmpty())
        return false;
    m_ports.files.moveNote(*path, destination);
    return true;
}

// True keeps an event from the list; false lets the list handle it in its usual way, such as
// choosing the row.
bool SidebarTreeControls::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_list.viewport())
        return false;
    switch (event->type()) {
    case QEvent::MouseMove: {
        auto *e = static_cast<QMouseEvent *>(event);
        const QPoint pos = e->position().toPoint();
        // The distance is the sum of both axes: from (10, 10) to (14, 16) is 4 + 6 = 10, which
        // starts a drag if the platform's distance is 10. Shorter moves count as an unsteady hand.
        if (m_pressPath && (e->buttons() & Qt::LeftButton)
            && (pos - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
            // The path is copied and the press forgotten before the drag runs, because the release
            // that ends a drag need not reach this filter, and a path left behind would start
            // another drag.
            const QString path = *m_pressPath;
            m_pressPath.reset();
            startDrag(path);
            return true;
        }
        hoverRow(pos);
        return false;
    }
    // The point (-1, -1) lies outside every row, so hovering there takes the grip away.
    case QEvent::Leave:
        // The sheet of a picker covers the list: the button that opened it stays until it closes.
        if (!m_picking)
            hoverRow(QPoint(-1, -1));
        return false;
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        // A right-click is for the row's menu (the context-menu event that follows): choosing the
        // row would replace the open note or the shown folder.
        if (e->button() == Qt::RightButton)
            return true;
        const QPoint pos = e->position().toPoint();
        const QModelIndex row = rowAt(pos);
        // Presses outside the handle go on to the list, which chooses or expands the row as usual.
        if (e->button() != Qt::LeftButton || !onHandle(row, pos))
            return false;
        // A vault is not dragged: its handle acts as a button that opens the menu at the pointer.
        if (SidebarList::vaultIdOf(row)) {
            if (auto menu = menuFor(row))
                menu->exec(e->globalPosition().toPoint());
            return true;
        }
        if (const auto s = itemSelection(row)) {
            m_pressPath = s->text();
            m_pressAt = pos;
            return true; // only the handle starts a drag; it does not choose the row
        }
        return false;
    }
    // Qt sends a double-click in place of the second press, so the right button has to be held
    // back here too.
    case QEvent::MouseButtonDblClick:
        return static_cast<QMouseEvent *>(event)->button() == Qt::RightButton;
    case QEvent::MouseButtonRelease:
        // A press that never became a drag ends here, so a later move cannot start one.
        m_pressPath.reset();
        return static_cast<QMouseEvent *>(event)->button() == Qt::RightButton;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *e = static_cast<QDragMoveEvent *>(event);
        const QModelIndex row = rowAt(e->position().toPoint());
        // Must come before the test below, which reads the m_dropFolder that this call sets.
        setDropTarget(row);
        const bool takes
            = e->mimeData()->hasText() && row.isValid() && (m_dropFolder || SidebarList::vaultIdOf(row));
        // Qt sends no moves and no drop to a widget that ignored the enter, and a drag of a row
        // always enters over that row, which takes nothing. An item on the move is therefore taken
        // wherever it enters; each move then decides by the row under the pointer.
        const bool carriesItem = event->type() == QEvent::DragEnter && e->mimeData()->hasText()
            && MoveToken::decode(e->mimeData()->text()).has_value();
        if (takes || carriesItem)
            e->acceptProposedAction();
        else
            e->ignore();
        // Taken in either case, so that the list's own drag handling does not override the answer.
        return true;
    }
    case QEvent::DragLeave:
        setDropTarget(QModelIndex());
        return true;
    case QEvent::Drop: {
        auto *e = static_cast<QDropEvent *>(event);
        // The token is checked against the vaults only in dropOn, so its result decides whether
        // the source sees the drop as accepted.
        if (dropOn(rowAt(e->position().toPoint()), *e->mimeData()))
            e->acceptProposedAction();
        else
            e->ignore();
        return true;
    }
    default:
        return false;
    }
}

// Builds the menu from its entries. Chosen actions and toggles go to act by id, colours go to
// color, and checked is asked for a toggle's state while the menu is being built. Submenus are
// filled by recursion with the same three callbacks.
void SidebarTreeControls::fill(QMenu &menu, const QList<MenuEntry> &entries,
    const std::function<void(const QString &)> &act,
    const std::function<void(const std::optional<QString> &)> &color,
    const std::function<bool(const QString &)> &checked)
{
    const QColor ink = menu.palette().color(QPalette::WindowText);
    for (const MenuEntry &e : entries) {
        switch (e.kind) {
        case MenuEntry::Kind::separator:
            menu.addSeparator();
            break;
        case MenuEntry::Kind::colorChoices:
            for (const auto &choice : QuorvelColors::choices()) {
                const QString hex = QString::fromLatin1(choice.hex);
                // The callback and the value are captured as copies: the references end with this
                // call, while the action fires later.
                menu.addAction(QIcon(QuorvelColors::swatch(hex, 12)), L(choice.name), &menu,
                    [color, hex] { color(hex); });
            }
            break;
        case MenuEntry::Kind::submenu: {
            QMenu *sub = menu.addMenu(SymbolIcons::icon(e.symbol, ink), L(e.title));
            fill(*sub, e.children, act, color, checked);
            break;
        }
        case MenuEntry::Kind::toggle: {
            QAction *a = menu.addAction(L(e.title));
            a->setCheckable(true);
            // Setting the state in code does not emit triggered, so building the menu changes
            // nothing.
            a->setChecked(checked(e.id));
            const QString id = e.id;
            connect(a, &QAction::triggered, &menu, [act, id] { act(id); });
            break;
        }
        case MenuEntry::Kind::action: {
            const QString id = e.id;
            const QIcon icon = SymbolIcons::icon(e.symbol, e.destructive ? Brand::coral() : ink);
            if (id == QStringLiteral("sharePdf")) {
                // The desktop has no picker of sharing services: the ways to share are a submenu.
                QMenu *sub = menu.addMenu(icon, L(e.title));
                sub->setObjectName(id);
                // The target's number is appended to the id, so target 2 reaches act as
                // "sharePdf:2", which itemAction takes apart again.
                ShareDelivery::addTargets(
                    *sub, [act, id](ShareTarget target) { act(id + u':' + QString::number(int(target))); });
                break;
            }
            QAction *a = menu.addAction(icon, L(e.title));
            a->setObjectName(id);
            // The default colour goes through the colour callback as none, which stands for no
            // colour of its own.
            if (id == QStringLiteral("defaultColor"))
                connect(a, &QAction::triggered, &menu, [color] { color(std::nullopt); });
            else
                connect(a, &QAction::triggered, &menu, [act, id] { act(id); });
            break;
        }
        }
    }
}

// The callbacks keep copies of the id or path rather than the row, since the model may change
// while the menu is open. A row that is neither vault, folder nor file gives null, which callers
// must check.
std::unique_ptr<QMenu> SidebarTreeControls::menuFor(const QModelIndex &row)
{
    auto menu = std::make_unique<QMenu>(&m_list);
    if (const auto vaultId = SidebarList::vaultIdOf(row)) {
        const QString id = *vaultId;
        fill(
            *menu, SidebarMenus::vaultMenu(int(m_ports.vaults.list().size())),
            [this, id](const QString &action) { vaultAction(action, id); },
            [this, id](const std::optional<QString> &hex) { m_ports.vaultList.setVaultColor(id, hex); },
            [](const QString &) { return false; });
        return menu;
    }
    const auto s = itemSelection(row);
    if (!s)
        return nullptr;
    const QString path = s->text();
    // A toggle is checked while the path is absent from the index's notes without tasks, whichever
    // toggle is asked about.
    fill(
        *menu, SidebarMenus::itemMenu(s->kind() == SidebarSelection::Kind::folder),
        [this, path](const QString &action) { itemAction(action, path); },
        [this, path](const std::optional<QString> &hex) { m_ports.itemIcons.setColor(hex, path); },
        [this, path](const QString &) { return !m_ports.index.notesWithoutTasks().contains(path); });
    return menu;
}

// The ids are those of the menu entries, compared as strings; an unknown one does nothing.
void SidebarTreeControls::itemAction(const QString &id, const QString &path)
{
    if (id == QStringLiteral("newNoteHere")) {
        // The scope is moved to the folder first, so it is already in place when the new note is
        // asked for.
        m_ports.navigation.setBrowseScope(BrowseScope::folder(path));
        m_ports.note.requestNewNote();
    } else if (id == QStringLiteral("newSubfolder")) {
        m_ports.files.requestNewFolder(path);
    } else if (id == QStringLiteral("rename")) {
        // The path has to be set before the request goes out, because the rename prompt reads it
        // from the navigation and not from the request.
        m_ports.navigation.setPendingRenamePath(path);
        m_ports.navigation.bump(Navigation::Request::rename);
    } else if (id == QStringLiteral("reveal")) {
        FileReveal::reveal(path);
    } else if (id == QStringLiteral("copyPath")) {
        m_ports.files.copyRelativePath(path);
    } else if (id.startsWith(QStringLiteral("sharePdf:"))) {
        // In "sharePdf:2" the colon is at index 8, so the text from index 9, "2", becomes the
        // target.
        const auto target = ShareTarget(id.mid(id.indexOf(u':') + 1).toInt());
        NoteExport(m_ports.exporting, &m_list).shareNote(path, true, target);
    } else if (id == QStringLiteral("exportPdf")) {
        NoteExport(m_ports.exporting, &m_list).exportNoteAsPDF(path);
    } else if (id == QStringLiteral("duplicate")) {
        m_ports.files.duplicateFile(path);
    } else if (id == QStringLiteral("icon")) {
        m_pickIcon(m_ports.itemIcons.customIconName(path),
            [this, path](const std::optional<QString> &value) { m_ports.itemIcons.setIcon(value, path); });
    } else if (id == QStringLiteral("hideTasks") || id == QStringLiteral("showTasks")) {
        m_ports.frontmatter.setTasksEnabled(id == QStringLiteral("showTasks"), path);
    } else if (id == QStringLiteral("tasksToggle")) {
        // Passes the opposite of the present state: a note listed as without tasks gets true and
        // is switched on, any other gets false.
        m_ports.frontmatter.setNoteTasksEnabled(m_ports.index.notesWithoutTasks().contains(path), path);
    } else if (id == QStringLiteral("archive")) {
        m_ports.archive.archiveFile(path);
    } else if (id == QStringLiteral("trash")) {
        m_ports.archive.trashFile(path);
    }
}

void SidebarTreeControls::vaultAction(const QString &id, const QString &vaultId)
{
    // Looked up when the action runs, so it is the root the vault has at that moment.
    const QString root = vaultRoot(vaultId);
    if (id == QStringLiteral("newNote")) {
        m_ports.navigation.setBrowseScope(BrowseScope::folder(root));
        m_ports.note.requestNewNote();
    } else if (id == QStringLiteral("newFolder")) {
        m_ports.files.requestNewFolder(root);
    } else if (id == QStringLiteral("renameVault")) {
        QString name;
        for (const VaultRuntime &v : m_ports.vaults.list())
            if (v.id == vaultId)
                name = v.name;
        // The rename rebuilds the vault list: nothing of it is held across the prompt.
        m_prompts.renameVault(vaultId, name);
    } else if (id == QStringLiteral("icon")) {
        // Holds the grip in place while the picker is open; see the Leave event. It is reset as
        // soon as the picker returns, whether or not an icon was picked.
        m_picking = true;
        m_pickIcon(
            m_ports.vaultList.vaultIcon(vaultId), [this, vaultId](const std::optional<QString> &value) {
                m_ports.vaultList.setVaultIcon(vaultId, value);
            });
        m_picking = false;
    } else if (id == QStringLiteral("removeVault")) {
        m_ports.vaultList.removeVault(vaultId);
    }
}

} // namespace mirvo
