/*
 * Shows the notes of one browse scope as a searchable list, with a header, an empty page and a
 * menu for each row. Scope, search text and index changes all lead to one full rebuild of the
 * rows; while the view is hidden, index and selection changes only mark it stale, and the rebuild
 * waits until it is shown or queried. Choosing a row opens its note through the ports, and the
 * resulting change of the selected file comes back as another rebuild. A flag keeps the selection
 * made during a rebuild from being taken for a user's choice.
 */
#include "ui/folderlist/FolderListView.h"

#include "core/appstate/ArchiveTrash.h"
#include "core/appstate/FileOperations.h"
#include "core/appstate/IndexResults.h"
#include "core/appstate/ItemIcons.h"
#include "core/appstate/Navigation.h"
#include "core/appstate/NoteLists.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/TaskCapture.h"
#include "core/i18n/Localization.h"
#include "core/text/Text.h"
#include "ui/export/ShareMenu.h"
#include "ui/folderlist/NoteRowDelegate.h"
#include "ui/icons/ItemIcon.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/kit/FileReveal.h"
#include "ui/style/Brand.h"
#include "ui/style/HexColor.h"
#include "ui/style/PlainText.h"
#include "ui/style/Tones.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace mirvo {

namespace {

// Each row carries its full path under this role. Opening and the row menu read it from there, so
// neither depends on the row's position in the list.
constexpr int kPathRole = Qt::UserRole + 1;
// A folder moved to the trash: listed as one row, restored or deleted whole, never opened.
constexpr int kFolderRole = NoteRowDelegate::kDateRole + 1;

} // namespace

// Matches the lower-cased search text anywhere in the lower-cased name, so "PLAN" finds "Project
// plan". Only names are searched, not the text of the notes. The incoming order is kept, and an
// empty search returns the whole list.
QList<NoteMeta> FolderListView::filtered(const QList<NoteMeta> &notes, const QString &search)
{
    const QString needle = trimBlanks(search.toLower());
    if (needle.isEmpty())
        return notes;
    QList<NoteMeta> out;
    for (const NoteMeta &n : notes) {
        if (n.name.toLower().contains(needle))
            out.append(n);
    }
    return out;
}

// The pattern is fixed and does not follow the interface language: day before month, 24-hour
// clock, leading zeros, so five past seven in the morning ends in "07:05". The time is converted
// to local time first; the locale object is built once and reused.
QString FolderListView::formatModified(const QDateTime &when)
{
    static const QLocale german(QLocale::German, QLocale::Germany);
    return german.toString(when.toLocalTime(), QStringLiteral("dd.MM.yyyy HH:mm"));
}

// Builds the widgets first, then connects them, and fills the list last, because the rebuild
// touches nearly every member set up here. The ports are stored as given, and the objects they
// refer to must outlive this view.
FolderListView::FolderListView(FolderListPorts ports, QWidget *parent)
    : QWidget(parent)
    , m_ports(ports)
{
    setObjectName(QStringLiteral("folderList"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(14, 14, 14, 8);
    header->setSpacing(8);
    m_symbol = PlainText::label(this);
    m_title = PlainText::label(this);
    m_title->setObjectName(QStringLiteral("folderListTitle"));
    QFont headline = m_title->font();
    headline.setWeight(QFont::DemiBold);
    headline.setPointSizeF(headline.pointSizeF() * 1.1);
    m_title->setFont(headline);
    m_count = PlainText::label(this);
    Tones::apply(*m_count, Tones::secondary(palette()));
    m_dailyNote = new QToolButton(this);
    m_dailyNote->setText(L("Daily note"));
    m_dailyNote->setToolTip(L("Open/create this day's daily note"));
    m_dailyNote->setIcon(SymbolIcons::icon(QStringLiteral("doc.text"), Tones::secondary(palette()), 12));
    m_dailyNote->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_dailyNote->setAutoRaise(true);
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("folderListClose"));
    close->setIcon(SymbolIcons::icon(QStringLiteral("xmark.circle.fill"), Tones::secondary(palette())));
    close->setToolTip(L("Close"));
    close->setAutoRaise(true);
    header->addWidget(m_symbol);
    header->addWidget(m_title);
    header->addWidget(m_count);
    header->addStretch(1);
    header->addWidget(m_dailyNote);
    header->addWidget(close);
    layout->addLayout(header);

    auto *searchBox = new QWidget(this);
    searchBox->setObjectName(QStringLiteral("folderListSearch"));
    searchBox->setAttribute(Qt::WA_StyledBackground);
    // The selector names this box by its object name, so the background and rounding do not spread
    // to the widgets inside it. The colour is written with its alpha part, which keeps a
    // translucent tone translucent.
    searchBox->setStyleSheet(QStringLiteral("#folderListSearch { background: %1; border-radius: 10px; }")
                                 .arg(Brand::surfaceSubtle(palette()).name(QColor::HexArgb)));
    auto *search = new QHBoxLayout(searchBox);
    search->setContentsMargins(6, 6, 6, 6);
    search->setSpacing(4);
    auto *glass = PlainText::label(searchBox);
    glass->setPixmap(SymbolIcons::pixmap(QStringLiteral("magnifyingglass"), 12, Tones::secondary(palette())));
    m_filter = new QLineEdit(searchBox);
    m_filter->setPlaceholderText(L("Search notes"));
    m_filter->setAccessibleName(L("Search notes"));
    m_filter->setFrame(false);
    m_filter->setClearButtonEnabled(true);
    m_filter->setStyleSheet(QStringLiteral("background: transparent;"));
    search->addWidget(glass);
    search->addWidget(m_filter, 1);
    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(14, 0, 14, 8);
    searchRow->addWidget(searchBox);
    layout->addLayout(searchRow);

    // Two pages share this space, the rows and the empty notice; each rebuild decides which one is
    // in front.
    m_content = new QStackedWidget(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("folderListRows"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->setIconSize(QSize(16, 16));
    m_list->setItemDelegate(new NoteRowDelegate(m_list));
    m_empty = new QWidget(this);
    auto *empty = new QVBoxLayout(m_empty);
    empty->addStretch(1);
    auto *noNotes = PlainText::label(L("No notes"), m_empty);
    noNotes->setAlignment(Qt::AlignCenter);
    Tones::apply(*noNotes, Tones::tertiary(palette()));
    m_templatesHint = PlainText::label(
        L("Templates live in the Templates/ folder in the vault. The folder doesn't exist yet."), m_empty);
    m_templatesHint->setWordWrap(true);
    m_templatesHint->setAlignment(Qt::AlignCenter);
    Tones::apply(*m_templatesHint, Tones::secondary(palette()));
    m_createTemplates = new QPushButton(L("Create sample templates"), m_empty);
    m_createTemplates->setIcon(SymbolIcons::icon(QStringLiteral("plus"), Brand::blue()));
    empty->addWidget(noNotes);
    empty->addWidget(m_templatesHint);
    empty->addWidget(m_createTemplates, 0, Qt::AlignHCenter);
    empty->addStretch(1);
    m_content->addWidget(m_list);
    m_content->addWidget(m_empty);
    layout->addWidget(m_content, 1);

    // The view does not hide itself: it only clears the browse scope and leaves the reaction to
    // whoever follows the navigation.
    connect(close, &QToolButton::clicked, this, [this] { m_ports.navigation.setBrowseScope(std::nullopt); });
    connect(m_dailyNote, &QToolButton::clicked, this, [this] {
        // The button is hidden outside a day scope, and the check keeps the scope's date from
        // being used in any other kind. The day is taken in local time: at two hours ahead of UTC,
        // 23:30 UTC already belongs to the next day.
        if (m_scope.kind() == BrowseScope::Kind::day)
            m_ports.capture.openDailyNote(m_scope.when().toLocalTime().date());
    });
    connect(
        m_createTemplates, &QPushButton::clicked, this, [this] { m_ports.archive.createSampleTemplates(); });
    // Every edit rebuilds the list at once, including the clear button and text set from code.
    connect(m_filter, &QLineEdit::textChanged, this, [this] { reload(); });
    connect(m_list, &QListWidget::itemSelectionChanged, this, &FolderListView::rowChosen);
    connect(m_list, &QListWidget::customContextMenuRequested, this, &FolderListView::showRowMenu);
    // Mouse events of a scroll area arrive at its viewport, so a filter on the list itself would
    // not see the clicks.
    m_list->viewport()->installEventFilter(this);
    // Both signals take the same path: the first can change which notes are listed, the second
    // which row is marked as selected.
    connect(&m_ports.index, &IndexResults::allNotesChanged, this, &FolderListView::followIndex);
    connect(&m_ports.note, &OpenNote::selectedFileChanged, this, &FolderListView::followIndex);
    reload();
}

// Rebuilds even while the view is hidden. The search text is not reset, so it goes on narrowing
// the new scope.
void FolderListView::setScope(const BrowseScope &scope)
{
    m_scope = scope;
    reload();
}

// The rebuild comes from the field's change signal, so setting the text it already holds does
// nothing.
void FolderListView::setFilter(const QString &text)
{
    m_filter->setText(text);
}

// This and the next two queries catch up first, so that a hidden view does not answer from rows
// that are out of date.
QList<NoteMeta> FolderListView::listed()
{
    catchUp();
    return m_notes;
}

QString FolderListView::countText()
{
    catchUp();
    return m_count->text();
}

bool FolderListView::showsEmptyState()
{
    catchUp();
    return m_content->currentWidget() == m_empty;
}

// Spares a hidden view the work: ten index changes while it is out of sight cost one rebuild
// later, not ten.
void FolderListView::followIndex()
{
    if (isVisible())
        reload();
    else
        m_stale = true;
}

void FolderListView::catchUp()
{
    if (m_stale)
        reload();
}

// Catches up before the base class handles the event, so the rows are current by the time the view
// is painted.
void FolderListView::showEvent(QShowEvent *event)
{
    catchUp();
    QWidget::showEvent(event);
}

// The single place where rows are made. It reads the scope, the search text and the selected file
// afresh and replaces every row, so no pointer to a list item may be kept across a call.
void FolderListView::reload()
{
    m_stale = false;
    m_notes = filtered(m_ports.noteLists.notes(m_scope), m_filter->text());
    m_symbol->setPixmap(
        SymbolIcons::pixmap(m_scope.symbol(), 16, Tones::secondary(palette()), devicePixelRatioF()));
    m_title->setText(m_scope.title());
    // Counts what passed the search: with 12 notes in the scope and 3 matches it shows 3.
    m_count->setText(L("%lld", m_notes.size()));
    m_dailyNote->setVisible(m_scope.kind() == BrowseScope::Kind::day);
    const bool templates = m_scope.kind() == BrowseScope::Kind::templates;
    m_templatesHint->setVisible(templates);
    m_createTemplates->setVisible(templates);

    // Clearing the list and selecting a row both can emit the selection signal. Without this flag
    // a rebuild would open the selected note again, and that could set off the next rebuild.
    m_filling = true;
    m_list->clear();
    const ItemIcons &icons = m_ports.itemIcons;
    const auto &selected = m_ports.note.selectedFile();
    // Only the trash lists folders besides notes.
    const bool mayHoldFolders = m_scope.kind() == BrowseScope::Kind::trash;
    for (const NoteMeta &note : m_notes) {
        auto *item = new QListWidgetItem(m_list);
        // The scope is tested first, so outside the trash no row costs a look at the file system.
        const bool folder = mayHoldFolders && QFileInfo(note.url).isDir();
        item->setData(kPathRole, note.url);
        item->setData(kFolderRole, folder);
        const QString symbol = folder ? QStringLiteral("folder") : icons.displayIcon(note.url);
        item->setIcon(
            QIcon(ItemIcon::pixmap(symbol, HexColor::tint(icons.colorHex(note.url)), palette(), font())));
        item->setText(note.name);
        item->setData(NoteRowDelegate::kDateRole, formatModified(note.modified));
        item->setToolTip(PlainText::tip(note.url));
        // Marks the open note again, since the old selection went with the old rows. If the search
        // hides that note, no row is selected.
        if (selected && *selected == note.url)
            item->setSelected(true);
    }
    m_filling = false;
    // A search without a match ends on the empty page just as an empty scope does.
    m_content->setCurrentWidget(m_notes.isEmpty() ? m_empty : static_cast<QWidget *>(m_list));
}

// Ignores three cases: a selection made by the rebuild, a selection that was cleared, and a
// trashed folder, which can be selected but not opened.
void FolderListView::rowChosen()
{
    if (m_filling)
        return;
    const QList<QListWidgetItem *> items = m_list->selectedItems();
    if (items.isEmpty())
        return;
    if (items.first()->data(kFolderRole).toBool())
        return;
    // Read out now and passed on by value, because the row may be gone when the timer fires. The
    // timer is tied to this view and does not fire once the view is destroyed.
    const QString path = items.first()->data(kPathRole).toString();
    // Opened on the next turn: the selection change returns first.
    QTimer::singleShot(0, this, [this, path] { m_ports.note.open(path); });
}

// The choice depends on the scope alone, not on the row, so notes and folders in the trash get the
// same two entries. The last value of each entry marks it as destructive, which colours its icon.
QList<FolderListView::MenuItem> FolderListView::menuItems() const
{
    using A = MenuItem::Action;
    if (m_scope.kind() == BrowseScope::Kind::trash) {
        return { { L("Restore"), QStringLiteral("arrow.uturn.backward"), A::restore, false },
            { L("Delete permanently"), QStringLiteral("trash"), A::deletePermanently, true } };
    }
    return { { L("Show in file manager"), QStringLiteral("folder"), A::reveal, false },
        { L("Copy relative path"), QStringLiteral("doc.on.doc"), A::copyPath, false },
        { L("Share as PDF…"), QStringLiteral("square.and.arrow.up"), A::sharePdf, false },
        { L("Archive"), QStringLiteral("archivebox"), A::archive, false },
        { L("Move to Trash"), QStringLiteral("trash"), A::trash, true } };
}

// Carries out an entry on the path its menu was built for, whatever is selected by then.
void FolderListView::act(MenuItem::Action action, const QString &path)
{
    using A = MenuItem::Action;
    switch (action) {
    case A::none:
    case A::sharePdf: // a submenu of its own (rowMenu)
        break;
    case A::restore:
        m_ports.archive.restoreFromTrash(path);
        break;
    case A::deletePermanently:
        m_ports.archive.deletePermanently(path);
        break;
    case A::reveal:
        FileReveal::reveal(path);
        break;
    case A::copyPath:
        m_ports.files.copyRelativePath(path);
        break;
    case A::archive:
        m_ports.archive.archiveFile(path);
        break;
    case A::trash:
        m_ports.archive.trashFile(path);
        break;
    }
}

// The menu has this view as parent, yet the caller owns it through the returned pointer.
// Destroying it early is fine, since a QObject takes itself out of its parent's children.
std::unique_ptr<QMenu> FolderListView::rowMenu(const QString &path)
{
    auto menu = std::make_unique<QMenu>(this);
    for (const MenuItem &entry : menuItems()) {
        const QIcon icon = SymbolIcons::icon(
            entry.symbol, entry.destructive ? Brand::coral() : ItemIcon::secondary(palette()));
        if (entry.action == MenuItem::Action::sharePdf) {
            // The ways to share, as a submenu: the desktop has no picker for them.
            ShareMenu::addSharePdf(*menu, m_ports.exporting, path, this)->setIcon(icon);
            continue;
        }
        QAction *a = menu->addAction(icon, entry.title);
        a->setEnabled(entry.action != MenuItem::Action::none);
        // Copied because the entry is gone when the loop ends, long before a click can reach the
        // lambda.
        const MenuItem::Action action = entry.action;
        connect(a, &QAction::triggered, this, [this, action, path] { act(action, path); });
    }
    return menu;
}

bool FolderListView::eventFilter(QObject *watched, QEvent *event)
{
    // A right-click is for the row's menu (the context-menu event that follows it): selecting the
    // row would open the note, a trashed one too, in place of the open note.
    if (watched == m_list->viewport()
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease
            || event->type() == QEvent::MouseButtonDblClick))
        return static_cast<QMouseEvent *>(event)->button() == Qt::RightButton;
    return QWidget::eventFilter(watched, event);
}

void FolderListView::showRowMenu(const QPoint &pos)
{
    // The position is in viewport coordinates, which both the lookup and the mapping expect; over
    // empty space no menu appears. The call blocks until the menu closes, and the temporary
    // pointer keeps the menu alive until then. The list may be rebuilt meanwhile, which does no
    // harm because the menu holds the path and not the item.
    if (QListWidgetItem *item = m_list->itemAt(pos))
        rowMenu(item->data(kPathRole).toString())->exec(m_list->viewport()->mapToGlobal(pos));
}

} // namespace mirvo
