/*
 * Shows the recordings as a list between a header and a footer whose buttons follow the selection.
 * reload() is the centre: it scans through m_library, fills m_model, restores the selection and
 * lets followSelection() set the footer. The buttons and menu entries pass copies of the chosen
 * items to RecordingsLibrary, while trashing goes through confirmTrash() to trashSelected(), which
 * reloads. The constructor scans nothing; the list is filled when the view is shown. Inline in the
 * note pane it has a close button, and as a window it has a minimum size and a trash key instead.
 */
#include "ui/recording/RecordingsLibraryView.h"

#include "core/appstate/Navigation.h"
#include "core/appstate/RecordingSlot.h"
#include "core/i18n/Localization.h"
#include "recording/models/WhisperModelStore.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/kit/Divider.h"
#include "ui/kit/QuietButton.h"
#include "ui/recording/RecordingRow.h"
#include "ui/recording/RecordingSetupCard.h"
#include "ui/recording/RecordingsListModel.h"
#include "ui/style/Brand.h"
#include "ui/style/FixedFont.h"
#include "ui/style/PlainText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QShortcut>
#include <QShowEvent>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace mirvo {

namespace {

// The symbol is all the button shows, so the tip has to say what it does.
QToolButton *plainSymbolButton(const QString &symbol, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIcon(SymbolIcons::icon(symbol, Brand::slate(), 16));
    button->setToolTip(tip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QLabel *textLabel(const QString &text, int pixels, const QColor &color, QWidget *parent)
{
    auto *label = PlainText::label(text, parent);
    QFont f = label->font();
    f.setPixelSize(pixels);
    label->setFont(f);
    QPalette ink = label->palette();
    ink.setColor(QPalette::WindowText, color);
    label->setPalette(ink);
    return label;
}

// The main action of the footer stands out in the accent colour and answers Return; the others
// keep the desktop's look.
void setProminent(QPushButton *button, bool prominent)
{
    button->setDefault(prominent);
    if (!prominent) {
        // An empty palette drops the accent set by an earlier call, and the button takes its
        // colours from the desktop again. Without this, a button that was once prominent would
        // stay blue.
        button->setPalette(QPalette());
        return;
    }
    QPalette accent = button->palette();
    accent.setColor(QPalette::Button, Brand::blue());
    accent.setColor(QPalette::ButtonText, Qt::white);
    button->setPalette(accent);
}

} // namespace

RecordingsLibraryView::RecordingsLibraryView(const RecordingPorts &ports, bool inlineShown, QWidget *parent)
    : QWidget(parent)
    , m_ports(ports)
    , m_inline(inlineShown)
    , m_library(ports)
{
    setObjectName(QStringLiteral("recordingsLibrary"));
    if (!m_inline)
        setMinimumSize(720, 380);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    // The card stands outside the stack below, so it can show above the list as well as above the
    // empty state. It decides by itself whether it is seen.
    m_setupCard = new RecordingSetupCard(WhisperModelStore::shared(), this);
    column->addWidget(m_setupCard);

    m_model = new RecordingsListModel(this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("recordingsList"));
    m_list->setModel(m_model);
    // The delegate reads the model directly, so the model has to exist first. A list view does not
    // own its delegate; being its parent is what ties the delegate's life to the list.
    m_rows = new RecordingRow(*m_model, m_list);
    m_list->setItemDelegate(m_rows);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Lets the list measure one row and use that size for all, so the delegate must give every row
    // the same height.
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMouseTracking(true);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The list and the empty state share one place; reload() chooses between them by the number of
    // rows.
    m_content = new QStackedWidget(this);
    m_content->addWidget(m_list);
    m_empty = buildEmptyState();
    m_content->addWidget(m_empty);
    column->addWidget(m_content, 1);
    column->addWidget(makeDivider(this));
    column->addWidget(buildFooter());

    // Must come after setModel(), which gives the list a new selection model; a connection made
    // earlier would belong to the old one.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &RecordingsLibraryView::followSelection);
    // Plays the whole selection and ignores the index that the signal carries.
    connect(m_list, &QListView::doubleClicked, this, [this] { RecordingsLibrary::play(selected()); });
    connect(m_list, &QListView::customContextMenuRequested, this, &RecordingsLibraryView::showContextMenu);
    // Whether a recording runs decides whether transcribing is offered.
    connect(&m_ports.slot, &RecordingSlot::changed, this, &RecordingsLibraryView::followSelection);
    if (!m_inline) {
        // Inline the note pane's own keys must not reach the trash.
        auto *trashKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete), this);
        // The key works only while the focus is in this view or one of its children, so it does
        // not act from elsewhere in the window.
        trashKey->setContext(Qt::WidgetWithChildrenShortcut);
        connect(trashKey, &QShortcut::activated, this, [this] {
            if (!selected().isEmpty())
                confirmTrash();
        });
    }
    // Sets the starting look for a list that is still empty: Play is prominent but disabled, and
    // the trash, transcribe and note buttons are hidden.
    followSelection();
}

RecordingsLibraryView::~RecordingsLibraryView() = default;

QWidget *RecordingsLibraryView::buildHeader()
{
    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(14, 10, 10, 6);
    row->setSpacing(8);
    auto *title = PlainText::label(L("Recordings"), header);
    QFont headline = title->font();
    headline.setPixelSize(14);
    headline.setWeight(QFont::DemiBold);
    title->setFont(headline);
    row->addWidget(title);
    m_count = textLabel(QStringLiteral("0"), 10, palette().color(QPalette::PlaceholderText), header);
    m_count->setFont(FixedFont::over(m_count->font()));
    row->addWidget(m_count);
    row->addStretch(1);
    m_reload = plainSymbolButton(QStringLiteral("arrow.clockwise"), L("Reload"), header);
    connect(m_reload, &QToolButton::clicked, this, &RecordingsLibraryView::reload);
    row->addWidget(m_reload);
    if (m_inline) {
        m_close = plainSymbolButton(QStringLiteral("xmark.circle.fill"), L("Close"), header);
        // The view does not hide itself here; closing only clears the browse scope in the
        // navigation.
        connect(m_close, &QToolButton::clicked, this,
            [this] { m_ports.navigation.setBrowseScope(std::nullopt); });
        row->addWidget(m_close);
    }
    return header;
}

QWidget *RecordingsLibraryView::buildEmptyState()
{
    auto *empty = new QWidget(this);
    auto *column = new QVBoxLayout(empty);
    column->setSpacing(8);
    column->addStretch(1);
    auto *symbol = PlainText::label(empty);
    symbol->setPixmap(SymbolIcons::pixmap(QStringLiteral("waveform.slash"), 40,
        palette().color(QPalette::PlaceholderText), devicePixelRatioF()));
    column->addWidget(symbol, 0, Qt::AlignHCenter);
    auto *title = PlainText::label(L("No recordings"), empty);
    QFont bold = title->font();
    bold.setPixelSize(17);
    bold.setBold(true);
    title->setFont(bold);
    column->addWidget(title, 0, Qt::AlignHCenter);
    // The menu and the command as the menu bar names them.
    auto *description
        = textLabel(L("Recordings are created via %1$@ → \"%2$@\" and live as .m4a next to their note.",
                        L("File"), L("Start/stop recording")),
            12, palette().color(QPalette::PlaceholderText), empty);
    description->setObjectName(QStringLiteral("recordingsEmptyDescription"));
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignHCenter);
    description->setMaximumWidth(420);
    // Centred by stretches, not by an alignment: a wrapped label placed with an alignment keeps the
    // height of its first line.
    auto *centred = new QHBoxLayout;
    centred->addStretch(1);
    // The label has 100 of 102 shares, so it takes nearly all the width until its limit of 420
    // stops it, and the two stretches split the rest. In a row 1000 pixels wide that leaves 290 on
    // either side.
    centred->addWidget(description, 100);
    centred->addStretch(1);
    column->addLayout(centred);
    column->addStretch(1);
    return empty;
}

QWidget *RecordingsLibraryView::buildFooter()
{
    auto *footer = new QWidget(this);
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(14, 8, 12, 10);
    row->setSpacing(8);
    m_footerText = textLabel(QString(), 12, Brand::slate(), footer);
    // A long text gives way rather than widening the window.
    m_footerText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_footerText, 1);
    row->addSpacing(12);
    m_trash = new QuietButton(
        L("Move to Trash"), QStringLiteral("trash"), [this] { confirmTrash(); }, footer);
    row->addWidget(m_trash);
    m_play = new QPushButton(L("Play"), footer);
    m_transcribe = new QPushButton(L("Transcribe now"), footer);
    m_goToNote = new QPushButton(L("Go to note"), footer);
    for (QPushButton *button : { m_play, m_transcribe, m_goToNote })
        row->addWidget(button);
    // The selection is read at the moment of the click, so the connections need no renewal when it
    // changes.
    connect(m_play, &QPushButton::clicked, this, [this] { RecordingsLibrary::play(selected()); });
    connect(m_transcribe, &QPushButton::clicked, this, [this] { m_library.transcribe(selected()); });
    connect(m_goToNote, &QPushButton::clicked, this, [this] { goToNote(selected()); });
    return footer;
}

const QList<RecordingItem> &RecordingsLibraryView::items() const
{
    return m_model->items();
}

QList<RecordingItem> RecordingsLibraryView::rows(QList<int> rowNumbers) const
{
    // The selection model promises no order, so the rows are sorted to give the items as the list
    // shows them: rows 4 and 1 come back as 1, then 4. This also settles which recording counts as
    // the first when transcribing. The argument is a copy, so the caller's list keeps its order.
    // Row numbers are passed to the model unchecked and have to be valid.
    std::sort(rowNumbers.begin(), rowNumbers.end());
    QList<RecordingItem> out;
    out.reserve(rowNumbers.size());
    for (int row : std::as_const(rowNumbers))
        out.append(m_model->item(row));
    return out;
}

// Gives copies of the items, which stay usable after a reload has replaced the model's content.
QList<RecordingItem> RecordingsLibraryView::selected() const
{
    QList<int> numbers;
    for (const QModelIndex &index : m_list->selectionModel()->selectedRows())
        numbers.append(index.row());
    return rows(numbers);
}

void RecordingsLibraryView::select(const QList<int> &rowNumbers)
{
    // The rows are gathered first and applied in one step, so listeners hear of one change rather
    // than one per row. An empty list clears the selection.
    QItemSelection selection;
    for (int row : rowNumbers) {
        const QModelIndex index = m_model->index(row);
        selection.select(index, index);
    }
    m_list->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void RecordingsLibraryView::reload()
{
    // The selection is remembered by path, because row numbers shift between scans: with the
    // newest first, one new recording moves the selected row 2 to row 3. It has to be read before
    // setItems(), while the rows still belong to the old list.
    QSet<QString> kept;
    for (const RecordingItem &item : selected())
        kept.insert(item.url);
    m_model->setItems(m_library.scan());
    // The selection keeps the recordings that are still there.
    QList<int> again;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (kept.contains(m_model->item(row).url))
            again.append(row);
    }
    select(again);
    m_count->setText(QString::number(m_model->rowCount()));
    m_content->setCurrentWidget(m_model->rowCount() > 0 ? static_cast<QWidget *>(m_list) : m_empty);
    // Called directly, because the selection signal stays silent when nothing was selected before
    // or after, while the count and size in the footer may well have changed.
    followSelection();
}

bool RecordingsLibraryView::emptyStateShown() const
{
    return m_content->currentWidget() == m_empty;
}

QString RecordingsLibraryView::footerText() const
{
    return m_footerText->text();
}

QPushButton *RecordingsLibraryView::prominentButton() const
{
    // Asks isHidden() and not isVisible(), so the answer also holds while the view itself is not
    // on screen yet.
    for (QPushButton *button : { m_play, m_transcribe, m_goToNote }) {
        if (!button->isHidden() && button->isDefault())
            return button;
    }
    return nullptr;
}

void RecordingsLibraryView::followSelection()
{
    const QList<RecordingItem> chosen = selected();
    // The footer sums up all the listed recordings, not only the selected ones.
    m_footerText->setText(RecordingsLibrary::footerText(items()));
    m_trash->setVisible(!chosen.isEmpty());
    // One action is the main one, with transcribing before jumping and jumping before playing. A
    // single pending recording with a note would allow both of the first two, and transcribing
    // wins. While a recording runs, canTranscribe() says no, and the same selection offers the
    // note instead.
    const bool transcribe = m_library.canTranscribe(chosen);
    const bool jump = !transcribe && RecordingsLibrary::canJump(chosen);
    m_transcribe->setVisible(transcribe);
    m_goToNote->setVisible(jump);
    m_play->setEnabled(!chosen.isEmpty());
    setProminent(m_transcribe, transcribe);
    setProminent(m_goToNote, jump);
    setProminent(m_play, !transcribe && !jump);
}

// Builds the menu without showing it; showContextMenu() does that. A row outside the list gives no
// menu, which covers the -1 passed for a click on empty space.
QMenu *RecordingsLibraryView::contextMenuForRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return nullptr;
    QList<int> acted;
    // A click inside the selection acts on all of it, a click outside on that row alone, without
    // changing the selection. With rows 2 and 3 selected, a click on 3 means both and a click on 5
    // means only 5.
    if (m_list->selectionModel()->isRowSelected(row, QModelIndex())) {
        for (const QModelIndex &index : m_list->selectionModel()->selectedRows())
            acted.append(index.row());
    } else {
        acted.append(row);
    }
    // The entries capture these copies, so they act on the recordings that were there when the
    // menu was built.
    const QList<RecordingItem> chosen = rows(acted);
    auto *menu = new QMenu(this);
    // The menu deletes itself once closed, so a caller must not keep the pointer beyond that.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(
        menu->addAction(L("Play")), &QAction::triggered, this, [chosen] { RecordingsLibrary::play(chosen); });
    QAction *jump = menu->addAction(L("Go to note"));
    jump->setEnabled(RecordingsLibrary::canJump(chosen));
    connect(jump, &QAction::triggered, this, [this, chosen] { goToNote(chosen); });
    QAction *transcribe = menu->addAction(L("Transcribe now"));
    transcribe->setEnabled(m_library.canTranscribe(chosen));
    connect(transcribe, &QAction::triggered, this, [this, chosen] { m_library.transcribe(chosen); });
    menu->addSeparator();
    connect(menu->addAction(L("Show in file manager")), &QAction::triggered, this,
        [chosen] { RecordingsLibrary::reveal(chosen); });
    QAction *trash
        = menu->addAction(SymbolIcons::icon(QStringLiteral("trash"), Brand::coral()), L("Move to Trash"));
    // Unlike the other entries, this one moves the selection first, because confirmTrash() and
    // trashSelected() work on what is selected. The user also sees in the list what the question
    // is about.
    connect(trash, &QAction::triggered, this, [this, acted] {
        select(acted);
        confirmTrash();
    });
    return menu;
}

void RecordingsLibraryView::showContextMenu(const QPoint &at)
{
    // The position is in the viewport's coordinates, both for indexAt() and for the mapping to the
    // screen; mapping from the list itself would be off by its frame. popup() returns at once, so
    // nothing waits here for the choice.
    const QModelIndex index = m_list->indexAt(at);
    if (QMenu *menu = contextMenuForRow(index.isValid() ? index.row() : -1))
        menu->popup(m_list->viewport()->mapToGlobal(at));
}

void RecordingsLibraryView::confirmTrash()
{
    const QList<RecordingItem> chosen = selected();
    if (chosen.isEmpty())
        return;
    // An earlier question gives way to the new one, so two of them do not stay open side by side.
    if (m_confirmation)
        m_confirmation->deleteLater();
    auto *box = new QMessageBox(this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::Warning);
    box->setWindowTitle(L("Move to Trash"));
    box->setText(RecordingsLibrary::trashQuestion(chosen));
    box->setInformativeText(
        L("The files go to the Trash and can be restored from there. Transcripts in the notes "
          "stay in place; only the link to the recording is removed so it doesn't point "
          "nowhere."));
    PlainText::plain(*box);
    QPushButton *move = box->addButton(L("Move to Trash"), QMessageBox::DestructiveRole);
    box->addButton(L("Cancel"), QMessageBox::RejectRole);
    // Return confirms the move. Escape ends in Cancel, the only button with the reject role.
    box->setDefaultButton(move);
    // The answer arrives here, since open() below returns before the user has chosen. Comparing
    // with the button itself means that every other way out leaves the files alone.
    connect(box, &QMessageBox::buttonClicked, this, [this, move](QAbstractButton *clicked) {
        if (clicked == move)
            trashSelected();
    });
    m_confirmation = box;
    box->open();
}

void RecordingsLibraryView::goToNote(const QList<RecordingItem> &items)
{
    // The signal is sent only when a note was there to open, so listeners can take it as a sign
    // that the jump took place.
    if (m_library.jump(items))
        emit noteOpened();
}

void RecordingsLibraryView::trashSelected()
{
    m_library.moveToTrash(selected());
    // Cleared before the reload, which would otherwise select again the recordings that could not
    // be moved, as their files are still listed.
    m_list->clearSelection();
    reload();
}

void RecordingsLibraryView::showEvent(QShowEvent *event)
{
    // Showing the view is what fills the list the first time, and each later appearance picks up
    // files that changed while it was hidden.
    QWidget::showEvent(event);
    // A window coming back from the dock is not a new appearance.
    if (!event->spontaneous())
        reload();
}

} // namespace mirvo
