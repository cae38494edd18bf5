/*
 * Runs the new-task dialog around one draft that the chips, the preview and the popovers share. A
 * click on a chip goes through openPopover() to popoverContent(), which builds the content for
 * that kind; each change made there lands in the draft and ends in refresh(), which brings chips,
 * preview, hint and Create button in line with it. Create hands the draft on and closes the dialog
 * only if the draft accepts. The width is fixed while the height follows the layout, because chips
 * wrap, appear and vanish.
 */
#include "ui/tasks/sheet/NewTaskSheet.h"

#include "core/appstate/TaskCapture.h"
#include "core/i18n/Localization.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/kit/Chip.h"
#include "ui/kit/Popover.h"
#include "ui/style/Brand.h"
#include "ui/style/PlainText.h"
#include "ui/tasks/LaneStyle.h"
#include "ui/tasks/PriorityList.h"
#include "ui/tasks/TaskDatePopover.h"
#include "ui/tasks/sheet/NewTaskPreview.h"
#include "ui/tasks/sheet/NewTaskTargetPopover.h"
#include "ui/tasks/sheet/NewTaskTimePopover.h"
#include "ui/tasks/sheet/PickList.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mirvo {

namespace {

QLabel *slateLabel(const QString &text, int pixels, QWidget *parent)
{
    auto *label = PlainText::label(text, parent);
    QFont font = label->font();
    font.setPixelSize(pixels);
    label->setFont(font);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Brand::slate());
    label->setPalette(p);
    return label;
}

} // namespace

NewTaskSheet::NewTaskSheet(const NewTaskPorts &ports, TaskStatus initialStatus,
    const std::optional<CalendarSlot> &initialSlot, QWidget *parent)
    : QDialog(parent)
    , m_ports(ports)
    , m_draft(ports)
{
    // Comes before any widget is made, since the chips and the preview read the draft in their
    // constructors.
    m_draft.appear(initialStatus, initialSlot);
    setWindowTitle(L("New task"));
    setModal(true);
    setFixedWidth(kWidth);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);

    auto *header = PlainText::label(L("New task"), this);
    QFont headline = header->font();
    headline.setPixelSize(15);
    headline.setBold(true);
    header->setFont(headline);
    column->addWidget(header);

    m_title = new QLineEdit(this);
    m_title->setFrame(false);
    QPalette plain = m_title->palette();
    plain.setColor(QPalette::Base, Qt::transparent);
    m_title->setPalette(plain);
    m_title->setPlaceholderText(L("What needs to be done?"));
    m_title->setAccessibleName(L("Title"));
    QFont big = m_title->font();
    big.setPixelSize(17);
    big.setBold(true);
    m_title->setFont(big);
    // Return in the field reaches the default button, Create, which is off while the title is blank.
    connect(m_title, &QLineEdit::textChanged, this, [this](const QString &text) {
        // Typing changes no chip, so only the preview and the button are brought up to date. Both
        // are made further down, which works because the field's text is not set before then.
        m_draft.title = text;
        m_preview->rebuild();
        m_create->setEnabled(m_draft.canCreate());
    });
    column->addWidget(m_title);

    auto *hairline = new QFrame(this);
    hairline->setFixedHeight(1);
    hairline->setAutoFillBackground(true);
    QPalette line = hairline->palette();
    line.setColor(QPalette::Window, Brand::hairline(palette()));
    hairline->setPalette(line);
    column->addWidget(hairline);

    m_chips = new NewTaskChipRow(ports.laneStyles, m_draft, this);
    connect(
        m_chips, &NewTaskChipRow::clicked, this, [this](NewTaskChipRow::Kind kind) { openPopover(kind); });
    connect(m_chips, &NewTaskChipRow::changed, this, [this] { refresh(); });
    column->addWidget(m_chips);

    m_preview = new NewTaskPreview(m_draft, this);
    column->addWidget(m_preview);
    column->addWidget(buttonRow());
    // Needs the chips, the preview, the hint and the Create button, so it can only run after
    // buttonRow().
    refresh();
    // Measured after refresh(), which decides whether the hint takes part in the layout.
    fitHeight();
    m_title->setFocus();
}

bool NewTaskSheet::event(QEvent *event)
{
    // The layout has taken its request in by now; the height follows what it asks for.
    const bool handled = QDialog::event(event);
    // Such a request follows when the content's size changes, for example when the repeat chip
    // appears and pushes the chips onto another line.
    if (event->type() == QEvent::LayoutRequest)
        fitHeight();
    return handled;
}

void NewTaskSheet::fitHeight()
{
    const int height = layout()->totalHeightForWidth(kWidth);
    // A layout without height-for-width answers with a negative height, which is passed over.
    // Comparing both limits avoids setting the same height again on every request; on the first
    // run they still differ, so it is set.
    if (height > 0 && (minimumHeight() != height || maximumHeight() != height))
        setFixedHeight(height);
}

// Shows the sheet and returns at once. The sheet deletes itself when it closes, so the caller may
// use the returned pointer only until then.
NewTaskSheet *NewTaskSheet::present(const NewTaskPorts &ports, QWidget *parent, TaskStatus status,
    const std::optional<CalendarSlot> &slot, std::function<void()> closed)
{
    // The parent's window is used rather than the parent, so the sheet belongs to the whole window
    // even when a small widget asks for it.
    auto *sheet = new NewTaskSheet(ports, status, slot, parent ? parent->window() : nullptr);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // finished() comes after Create and after Cancel alike, so closed cannot tell them apart. An
    // empty function is not connected, because calling it would throw.
    if (closed)
        connect(sheet, &QDialog::finished, sheet, [closed](int) { closed(); });
    // open() makes the sheet modal to its window and does not wait for it as exec() would.
    sheet->open();
    return sheet;
}

// Also sets m_hint, m_cancel and m_create, which refresh() and the title's handler rely on.
QWidget *NewTaskSheet::buttonRow()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    // Only a hint: the block itself comes from the automatic blocking once the note is indexed.
    m_hint = new QWidget(row);
    auto *hint = new QHBoxLayout(m_hint);
    hint->setContentsMargins(0, 0, 0, 0);
    hint->setSpacing(4);
    auto *symbol = PlainText::label(m_hint);
    symbol->setPixmap(
        SymbolIcons::pixmap(QStringLiteral("calendar.badge.clock"), 14, Brand::slate(), devicePixelRatioF()));
    hint->addWidget(symbol);
    hint->addWidget(slateLabel(L("Goes into the calendar"), 12, m_hint));
    layout->addWidget(m_hint);
    layout->addStretch(1);
    layout->addSpacing(8);

    m_cancel = new QPushButton(L("Cancel"), row);
    // Push buttons in a dialog are auto-default, and a focused one takes the default over; with
    // this off, Create keeps it.
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(m_cancel);
    m_create = new QPushButton(L("Create"), row);
    m_create->setDefault(true);
    connect(m_create, &QPushButton::clicked, this, &NewTaskSheet::create);
    layout->addWidget(m_create);
    return row;
}

void NewTaskSheet::refresh()
{
    // The chips are new objects after this, so a chip pointer must not be kept across a refresh;
    // openPopover() asks for its anchor anew.
    m_chips->rebuild();
    m_preview->rebuild();
    // The hint speaks of a dated and timed line only; for a series the preview already names the
    // calendar.
    m_hint->setVisible(!m_draft.isSeries() && m_draft.useDate && m_draft.useTime);
    m_create->setEnabled(m_draft.canCreate());
}

void NewTaskSheet::create()
{
    // The state writes (or saves the series) and reports before the sheet goes.
    if (m_draft.create())
        accept();
}

void NewTaskSheet::openPopover(NewTaskChipRow::Kind kind)
{
    Chip *anchor = m_chips->chip(kind);
    // There is no repeat chip without a date and time, and a disabled chip, such as the time chip
    // without a date, opens nothing.
    if (!anchor || !anchor->isEnabled())
        return;
    // Filled in by popoverContent(); the repeat, priority and status lists leave both at zero.
    QMargins padding;
    int width = 0;
    QWidget *content = popoverContent(kind, padding, width);
    if (!content)
        return;
    // Only one popover is kept at a time, so the previous one goes first; without one this deletes
    // null, which does nothing.
    delete m_popover.data();
    m_popover = new Popover(content, padding, width, this);
    m_popover->showBelow(anchor);
    // Content that wants the keyboard names its field as focus proxy; otherwise the focus is not
    // moved here.
    if (QWidget *first = content->focusProxy())
        first->setFocus();
}

QWidget *NewTaskSheet::popoverContent(NewTaskChipRow::Kind kind, QMargins &padding, int &width)
{
    using Kind = NewTaskChipRow::Kind;
    switch (kind) {
    // This popover gets the day and two callbacks instead of the draft; the callbacks write, and
    // changed() brings the refresh.
    case Kind::date: {
        // The grid keeps the time of day of the draft's date; only the day counts for the task.
        auto *popover = new TaskDatePopover(
            m_draft.date, QDateTime::currentDateTime(),
            [this](const QDateTime &day) { m_draft.pickDay(day); }, [this] { m_draft.clearDate(); });
        connect(popover, &TaskDatePopover::changed, this, [this] { refresh(); });
        padding = QMargins(16, 16, 16, 16);
        return popover;
    }
    case Kind::time: {
        // The working copies must be fresh before the popover is built on the draft.
        m_draft.beginTimeEdit();
        auto *popover = new NewTaskTimePopover(m_draft);
        connect(popover, &NewTaskTimePopover::changed, this, [this] { refresh(); });
        padding = QMargins(12, 12, 12, 12);
        width = NewTaskTimePopover::kWidth;
        return popover;
    }
    case Kind::repeat:
        return repeatList();
    case Kind::priority:
        return new PriorityList(m_draft.priority, [this](TaskPriority priority) {
            // The list has no signal connected here, so the callback stores the choice and
            // refreshes itself.
            m_draft.priority = priority;
            refresh();
        });
    case Kind::status:
        return statusList();
    case Kind::target: {
        // Copies the current target in first, so text left from an edit that was not applied does
        // not return.
        m_draft.beginTargetEdit();
        auto *popover = new NewTaskTargetPopover(m_draft, m_ports.capture.defaultTaskTargetLabel());
        connect(popover, &NewTaskTargetPopover::changed, this, [this] { refresh(); });
        padding = QMargins(12, 12, 12, 12);
        return popover;
    }
    // The note chip toggles its option without a popover, so this kind yields null and
    // openPopover() stops.
    case Kind::note:
        break;
    }
    return nullptr;
}

QWidget *NewTaskSheet::repeatList()
{
    auto *list = new PickList(220);
    // The callbacks run long after this loop, so each captures its own repeat by value.
    for (const BlockRepeat repeat : BlockRepeat::allCases()) {
        list->addRow(
            std::nullopt, Brand::slate(), repeat.label(), repeat == m_draft.repeatMode, [this, repeat] {
                // Any repeat but None makes the draft a series, and the refresh then disables the
                // target and note chips; None enables them again.
                m_draft.repeatMode = repeat;
                refresh();
            });
    }
    list->addNote(L("As a series in the target calendar — change and end it there."));
    return list;
}

QWidget *NewTaskSheet::statusList()
{
    auto *list = new PickList(200);
    for (const TaskStatus status : TaskStatus::allCases()) {
        // Title and color are read from the lane styles when the list opens, and the draft's
        // current status is the marked row.
        list->addRow(LaneStyle::symbol(status), LaneStyle::color(m_ports.laneStyles, status, palette()),
            LaneStyle::title(m_ports.laneStyles, status), status == m_draft.status, [this, status] {
                m_draft.status = status;
                refresh();
            });
    }
    return list;
}

} // namespace mirvo
