/*
 * Builds the preview of one event as a fixed-width column and keeps it in step with the data
 * behind it. The header and the chips work on the same event and fields by reference, and a change
 * reported by either, or by the ports, redraws both. The attendees and the invitation are filled
 * once, at construction. Requests from the footer open a question, and only its buttons carry out
 * the change; they then report the removal if the preview still exists.
 */
#include "ui/planning/EventPreviewView.h"

#include "core/appstate/BlockEdits.h"
#include "core/appstate/ConfigPort.h"
#include "core/appstate/IndexResults.h"
#include "core/appstate/TaskModel.h"
#include "core/appstate/TimeBlocking.h"
#include "core/i18n/Localization.h"
#include "ui/planning/EventActionsFooter.h"
#include "ui/planning/EventPreviewChips.h"
#include "ui/planning/EventPreviewHeader.h"
#include "ui/planning/EventPreviewText.h"
#include "ui/style/Brand.h"
#include "ui/style/GroupTitle.h"
#include "ui/style/PlainText.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace mirvo {

namespace {

constexpr int kPadding = 16;
constexpr int kRowSpacing = 12;
constexpr int kBlockSpacing = 3;
constexpr int kInvitationLines = 4;

// The alignment to the top matters for the invitation: when its height is limited, the first lines
// stay in view and the rest is cut off below.
QLabel *smallSlateText(QWidget *parent)
{
    auto *label = PlainText::label(parent);
    QFont font = label->font();
    font.setPixelSize(12);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Brand::slate());
    label->setPalette(palette);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    return label;
}

QVBoxLayout *blockColumn(QWidget *block)
{
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kBlockSpacing);
    return column;
}

} // namespace

// The event and the fields are created before the body runs, because the header, the chips and the
// footer are handed references to what they point to. The fields are not filled from the event
// here; that waits for the first show.
EventPreviewView::EventPreviewView(
    const EventPorts &ports, const platform::CalendarEvent &event, QWidget *parent)
    : QWidget(parent)
    , m_ports(ports)
    , m_event(std::make_unique<platform::CalendarEvent>(event))
    , m_fields(std::make_unique<EventPreviewFields>())
{
    setFixedWidth(kWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(kRowSpacing);

    m_header
        = new EventPreviewHeader(ports.config, ports.blockEdits, ports.taskEdits, *m_event, *m_fields, this);
    column->addWidget(m_header);
    m_chips
        = new EventPreviewChips(ports.config, ports.blockEdits, ports.taskEdits, *m_event, *m_fields, this);
    column->addWidget(m_chips);
    column->addWidget(buildAttendees());
    column->addWidget(buildInvitation());

    auto *footerRoom = new QWidget(this);
    auto *footerColumn = new QVBoxLayout(footerRoom);
    footerColumn->setContentsMargins(0, 2, 0, 0);
    m_footer = new EventActionsFooter(ports, *m_event, footerRoom);
    footerColumn->addWidget(m_footer);
    column->addWidget(footerRoom);
    // The footer only asks. Nothing is deleted or unscheduled until a button of the question that
    // opens here is pressed.
    connect(m_footer, &EventActionsFooter::deleteRequested, this, &EventPreviewView::confirmDelete);
    connect(m_footer, &EventActionsFooter::unscheduleRequested, this, &EventPreviewView::confirmUnschedule);

    // Each of the two may change fields that the other one shows, so a signal from either redraws
    // both.
    connect(m_header, &EventPreviewHeader::fieldsChanged, this, &EventPreviewView::redraw);
    connect(m_chips, &EventPreviewChips::fieldsChanged, this, &EventPreviewView::redraw);
    // What the header and the chips read of the ports: the linked tasks, the meeting notes, the
    // target calendar and the colours.
    connect(&ports.tasks, &TaskModel::trackedChanged, this, &EventPreviewView::redraw);
    connect(&ports.index, &IndexResults::eventNotesChanged, this, &EventPreviewView::redraw);
    connect(&ports.config, &ConfigPort::targetCalendarChanged, this, &EventPreviewView::redraw);
    connect(&ports.config, &ConfigPort::configChanged, this, &EventPreviewView::redraw);
    // Needs the text and the button made by buildInvitation(): this call gives the button its
    // first caption and the text its first height limit.
    showInvitation();
}

EventPreviewView::~EventPreviewView()
{
    // An open question stays: it belongs to the window and holds what it needs itself.
    // The header and the chips hold the event and the fields, which go before the widget's
    // children would.
    delete m_chips;
    delete m_header;
}

QStringList EventPreviewView::attendees() const
{
    return EventPreviewText::attendees(*m_event);
}

std::optional<platform::RecurrenceRule> EventPreviewView::customRule() const
{
    return EventPreviewText::customRule(*m_event);
}

std::optional<QString> EventPreviewView::invitation() const
{
    return EventPreviewText::invitation(*m_event);
}

// Reads the event only once. redraw() does not come here, so a later change of the attendees would
// not show in this preview.
QWidget *EventPreviewView::buildAttendees()
{
    m_attendeeBlock = new QWidget(this);
    QVBoxLayout *column = blockColumn(m_attendeeBlock);
    const QStringList names = attendees();
    column->addWidget(new GroupTitle(L("Attendees · %lld", names.size()), Brand::slate(), m_attendeeBlock));
    m_attendeeText = smallSlateText(m_attendeeBlock);
    m_attendeeText->setText(names.join(QStringLiteral(", ")));
    column->addWidget(m_attendeeText);
    // Without attendees the whole block is hidden, so that no title with a count of 0 stays
    // behind.
    m_attendeeBlock->setVisible(!names.isEmpty());
    return m_attendeeBlock;
}

QWidget *EventPreviewView::buildInvitation()
{
    m_invitationBlock = new QWidget(this);
    QVBoxLayout *column = blockColumn(m_invitationBlock);
    const std::optional<QString> text = invitation();
    column->addWidget(new GroupTitle(L("Invitation"), Brand::slate(), m_invitationBlock));
    m_invitationText = smallSlateText(m_invitationBlock);
    // The notes are foreign text: as plain text, any markup in them is shown as typed instead of
    // being rendered.
    m_invitationText->setTextFormat(Qt::PlainText);
    m_invitationText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_invitationText->setText(text.value_or(QString()));
    column->addWidget(m_invitationText);
    m_more = new QPushButton(m_invitationBlock);
    m_more->setFlat(true);
    m_more->setCursor(Qt::PointingHandCursor);
    m_more->setStyleSheet(
        QStringLiteral("QPushButton { border: none; padding: 0; color: %1; font-size: 12px; }")
            .arg(Brand::blue().name()));
    // Only the flag is flipped here; showInvitation() derives the caption and the height from it,
    // so the two cannot disagree.
    connect(m_more, &QPushButton::clicked, this, [this] {
        m_showFullNotes = !m_showFullNotes;
        showInvitation();
    });
    column->addWidget(m_more, 0, Qt::AlignLeading);
    // The limit counts characters of the trimmed text: 220 leave the button hidden, 221 show it.
    m_more->setVisible(text && text->size() > kShortInvitation);
    m_invitationBlock->setVisible(text.has_value());
    return m_invitationBlock;
}

void EventPreviewView::showInvitation()
{
    m_more->setText(m_showFullNotes ? L("less") : L("more"));
    // Despite its name this is a height in pixels: with a line spacing of 15 the four lines give
    // 60.
    const int lines = QFontMetrics(m_invitationText->font()).lineSpacing() * kInvitationLines;
    // QWIDGETSIZE_MAX is Qt's value for no limit, so the label can grow again after it was cut.
    m_invitationText->setMaximumHeight(m_showFullNotes ? QWIDGETSIZE_MAX : lines);
    // As a window of its own the preview has no outer layout to size it, so it must follow the new
    // text height itself. A child that is not visible yet is left to its parent.
    if (window() == this || isVisible())
        adjustSize();
}

// Show events come again after every hiding. The flag lets only the first one copy the event, so
// later ones do not overwrite what the fields hold by then.
void EventPreviewView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_mirrored) {
        m_mirrored = true;
        mirror();
    }
}

// The fields must be filled before the redraw, since the header and the chips draw from them. The
// last call tells a surrounding layout that the size hint may have changed.
void EventPreviewView::mirror()
{
    m_fields->mirror(*m_event);
    redraw();
    updateGeometry();
}

QSize EventPreviewView::sizeHint() const
{
    // Asks the layout for the height at exactly this width, because wrapped labels need more
    // height the narrower they are.
    return { kWidth, layout()->totalHeightForWidth(kWidth) };
}

void EventPreviewView::redraw()
{
    m_header->redraw();
    m_chips->redraw();
}

QWidget *EventPreviewView::questionHost() const
{
    // A pop-up closes as soon as another window shows, and deletes the preview with it: the
    // question goes to the window the pop-up was opened from.
    QWidget *host = window();
    // Climbs through nested pop-ups until it meets another kind of window. A pop-up without a
    // parent ends the search and becomes the host itself.
    while (host->windowType() == Qt::Popup && host->parentWidget())
        host = host->parentWidget()->window();
    return host;
}

// Prepares a question without buttons and without showing it. The caller adds the buttons, names
// the one for Escape and then opens it.
QMessageBox *EventPreviewView::ask(const QString &title, const QString &message)
{
    // At most one question is open per preview. The guarded pointer turns null when a closed box
    // deletes itself, and deleting null does nothing.
    delete m_question.data();
    auto *box = new QMessageBox(QMessageBox::Question, title, title, QMessageBox::NoButton, questionHost());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setInformativeText(message);
    PlainText::plain(*box);
    m_question = box;
    return box;
}

// The wording depends on two things: a series offers two spans where a single event offers one,
// and a linked task adds the line saying that the task stays.
void EventPreviewView::confirmDelete()
{
    const bool series = m_event->hasRecurrenceRules();
    const QString title = m_fields->title;
    const std::optional<VaultTask> task = m_ports.blockEdits.taskForEvent(*m_event);
    QMessageBox *box = ask(series ? L("Delete series \"%@\"?", title) : L("Delete \"%@\"?", title),
        task ? L("The task stays in the note, only the time block disappears.") : QString());
    // The answer may come after the preview has gone: the buttons keep the event themselves.
    BlockEdits *edits = &m_ports.blockEdits;
    const platform::CalendarEvent event = *m_event;
    const QPointer<EventPreviewView> self(this);
    // The box is the context of the connection, not the preview. The slot therefore still runs
    // when the preview is gone, and it ends together with the box. The guarded pointer is null by
    // then, so only the signal is skipped.
    const auto offer = [box, edits, event, self](const QString &text, platform::CalendarSpan span) {
        QPushButton *button = box->addButton(text, QMessageBox::DestructiveRole);
        connect(button, &QPushButton::clicked, box, [edits, event, self, span] {
            edits->deleteBlock(event, span);
            if (self)
                emit self->removed();
        });
    };
    if (series) {
        offer(L("Only this occurrence"), platform::CalendarSpan::ThisEvent);
        offer(L("All future occurrences"), platform::CalendarSpan::FutureEvents);
    } else {
        offer(L("Delete"), platform::CalendarSpan::ThisEvent);
    }
    // Cancel has no slot: it just closes the box. Naming it as the escape button makes the Escape
    // key and the close button of the window do the same.
    box->setEscapeButton(box->addButton(L("Cancel"), QMessageBox::RejectRole));
    // Returns at once instead of waiting for the answer, so nothing after this call may count on
    // one.
    box->open();
}

// Works like confirmDelete(), with copies held by the button, but goes through the task instead of
// the event: the time blocking gets the task to unschedule, not the block.
void EventPreviewView::confirmUnschedule()
{
    QMessageBox *box = ask(L("Remove \"%@\" from the calendar?", m_fields->title),
        L("The time block will be deleted. The task stays in the note and keeps its date, only the time is "
          "removed."));
    QPushButton *remove = box->addButton(L("Remove from calendar"), QMessageBox::DestructiveRole);
    BlockEdits *edits = &m_ports.blockEdits;
    TimeBlocking *blocking = &m_ports.timeBlocking;
    const platform::CalendarEvent event = *m_event;
    const QPointer<EventPreviewView> self(this);
    connect(remove, &QPushButton::clicked, box, [edits, blocking, event, self] {
        // Looked up again: the line may have gone while the question was open.
        const std::optional<VaultTask> task = edits->taskForEvent(event);
        // Without a task nothing is changed and removed() is not sent, so a preview that is still
        // there stays as it is.
        if (!task)
            return;
        blocking->unscheduleTask(*task);
        if (self)
            emit self->removed();
    });
    box->setEscapeButton(box->addButton(L("Cancel"), QMessageBox::RejectRole));
    box->open();
}

} // namespace mirvo
