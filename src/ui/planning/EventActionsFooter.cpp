/*
 * Chooses the actions that suit one calendar event and places them by hand in one row or two.
 * rebuild() discards the buttons and makes new ones from the present state, once at the start and
 * again when the index reports changed event notes. It fills m_trailing from left to right, sets
 * m_quiet if the event can be edited, and leaves the placing to arrange(). The size functions work
 * from the same buttons and constants as arrange(), so a change to the layout has to be made in
 * both.
 */
#include "ui/planning/EventActionsFooter.h"

#include "core/appstate/BlockEdits.h"
#include "core/appstate/IndexResults.h"
#include "core/appstate/MeetingNotes.h"
#include "core/appstate/RecordingSlot.h"
#include "core/calendar/MeetingLinks.h"
#include "core/i18n/Localization.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/kit/QuietButton.h"

#include <QDesktopServices>
#include <QPushButton>

#include <algorithm>

namespace mirvo {

namespace {
constexpr int kTopPadding = 2;
constexpr int kSpacing = 8;
constexpr int kMinGap = 12; // between the quiet action and the others in one row
} // namespace

EventActionsFooter::EventActionsFooter(
    const EventPorts &ports, const platform::CalendarEvent &event, QWidget *parent)
    : QWidget(parent)
    , m_ports(ports)
    , m_event(event)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    rebuild();
    connect(&m_ports.index, &IndexResults::eventNotesChanged, this, [this] { rebuild(); });
}

QPushButton *EventActionsFooter::addButton(const QString &text, bool prominent)
{
    auto *button = new QPushButton(text, this);
    // The main action stands out and answers Return.
    button->setDefault(prominent);
    button->setAutoDefault(prominent);
    button->setProperty("prominent", prominent);
    m_trailing.append(button);
    return button;
}

void EventActionsFooter::rebuild()
{
    // The old buttons may be the sender of the signal that got here: gone at the next turn.
    QList<QPointer<QAbstractButton>> old = m_trailing;
    old.append(m_quiet);
    for (const QPointer<QAbstractButton> &button : std::as_const(old)) {
        if (button) {
            button->hide();
            button->deleteLater();
        }
    }
    // Emptied at once, because the old buttons live on until the event loop deletes them and would
    // otherwise be counted in the widths and placed again.
    m_trailing.clear();
    m_quiet.clear();

    BlockEdits &edits = m_ports.blockEdits;
    // A task behind the event changes two labels: the quiet action becomes "Unschedule" instead of
    // "Delete", and the button for the note reads "Go to task".
    const std::optional<VaultTask> task = edits.taskForEvent(m_event);
    if (edits.isEditable(m_event)) {
        if (task)
            m_quiet = new QuietButton(
                L("Unschedule"), QStringLiteral("calendar.badge.minus"),
                [this] { emit unscheduleRequested(); }, this);
        else
            m_quiet = new QuietButton(
                L("Delete"), QStringLiteral("trash"), [this] { emit deleteRequested(); }, this);
    }

    if (!m_ports.recording.recordingNote()) {
        QPushButton *record = addButton(L("Record"), false);
        record->setIcon(SymbolIcons::icon(QStringLiteral("mic"), palette().color(QPalette::ButtonText)));
        connect(record, &QPushButton::clicked, this, [this] { m_ports.createMeetingNoteAndRecord(m_event); });
    }

    // Exactly one button ends up prominent: "Join" when there is a link, otherwise the one that
    // opens or creates the note. With a link and no note, creating one is not offered.
    const std::optional<QUrl> link = MeetingLinks::meetingURL(m_event);
    const bool hasNote = edits.hasNote(m_event);
    if (link) {
        QPushButton *join = addButton(L("Join"), true);
        // Only http and https links come out of the search: the system opens them in its browser.
        connect(join, &QPushButton::clicked, this, [url = *link] { QDesktopServices::openUrl(url); });
    }
    if (hasNote) {
        QPushButton *open = addButton(task ? L("Go to task") : L("Open note"), !link);
        connect(open, &QPushButton::clicked, this, [this] { m_ports.blockEdits.openNote(m_event); });
    } else if (!link) {
        QPushButton *create = addButton(L("Create note"), true);
        connect(create, &QPushButton::clicked, this,
            [this] { m_ports.meetingNotes.createMeetingNote(m_event, std::nullopt); });
    }

    arrange(width() >= oneRowWidth());
    // Other buttons mean other size hints, so the parent layout has to ask for them again.
    updateGeometry();
}

void EventActionsFooter::arrange(bool oneRow)
{
    // Placed by hand rather than by a layout: a parent layout asks a child's own layout for its
    // height at a width, and the rows here know that height themselves.
    m_oneRow = oneRow;
    int x = width();
    const int trailingHeight = oneRow ? rowHeight() : [this] {
        int height = 0;
        for (const QAbstractButton *button : std::as_const(m_trailing))
            height = std::max(height, button->sizeHint().height());
        return height;
    }();
    // Runs from the last button to the first, so that the row ends at the right edge. At a width
    // of 300 with buttons 80 and 60 wide, the last one starts at 240 and the one before it at 300
    // - 60 - 8 - 80 = 152.
    for (qsizetype i = m_trailing.size() - 1; i >= 0; --i) {
        QAbstractButton *button = m_trailing.at(i);
        const QSize size = button->sizeHint();
        x -= size.width();
        button->setGeometry(
            x, kTopPadding + (trailingHeight - size.height()) / 2, size.width(), size.height());
        x -= kSpacing;
        // Qt does not show a child that is added to a visible parent, so buttons from a later
        // rebuild() would stay hidden without this.
        button->show();
    }
    if (m_quiet) {
        const QSize size = m_quiet->sizeHint();
        // In two rows the quiet button goes below the others: with a trailing height of 30 it
        // starts at 2 + 30 + 8 = 40.
        const int y = oneRow ? kTopPadding + (trailingHeight - size.height()) / 2
                             : kTopPadding + trailingHeight + (m_trailing.isEmpty() ? 0 : kSpacing);
        m_quiet->setGeometry(0, y, size.width(), size.height());
        m_quiet->show();
    }
}

int EventActionsFooter::trailingWidth() const
{
    int width = 0;
    for (const QAbstractButton *button : m_trailing)
        width += button->sizeHint().width();
    // Three buttons have two gaps, 16 in all; the lower bound keeps an empty list from giving a
    // negative width.
    return width + kSpacing * std::max<int>(0, int(m_trailing.size()) - 1);
}

// With a quiet button 90 wide and 148 for the others this gives 90 + 8 + 12 + 8 + 148 = 266. At
// 265 the footer changes to two rows.
int EventActionsFooter::oneRowWidth() const
{
    const int quiet = m_quiet ? m_quiet->sizeHint().width() + kSpacing : 0;
    return quiet + kMinGap + kSpacing + trailingWidth();
}

int EventActionsFooter::rowHeight() const
{
    int height = m_quiet ? m_quiet->sizeHint().height() : 0;
    for (const QAbstractButton *button : m_trailing)
        height = std::max(height, button->sizeHint().height());
    return height;
}

// Asks for the one-row form; two rows are used only when the parent gives less width.
QSize EventActionsFooter::sizeHint() const
{
    return { oneRowWidth(), kTopPadding + rowHeight() };
}

QSize EventActionsFooter::minimumSizeHint() const
{
    // In two rows each row needs only its own width, so the wider of them is the limit.
    const int quiet = m_quiet ? m_quiet->sizeHint().width() : 0;
    return { std::max(trailingWidth(), quiet), kTopPadding + rowHeight() };
}

int EventActionsFooter::heightForWidth(int width) const
{
    // A second row needs both a quiet button and at least one other, so without either of them the
    // height is that of one row at any width. With heights of 30 and 24 the two rows take 2 + 30 +
    // 8 + 24 = 64.
    if (width >= oneRowWidth() || !m_quiet || m_trailing.isEmpty())
        return kTopPadding + rowHeight();
    int trailing = 0;
    for (const QAbstractButton *button : m_trailing)
        trailing = std::max(trailing, button->sizeHint().height());
    return kTopPadding + trailing + kSpacing + m_quiet->sizeHint().height();
}

void EventActionsFooter::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool fits = width() >= oneRowWidth();
    const bool changed = fits != m_oneRow;
    // Done on every resize, because the trailing buttons follow the right edge even when the
    // number of rows stays the same.
    arrange(fits);
    // Only a switch between one row and two changes the height, so the parent is not made to lay
    // out again for other resizes.
    if (changed)
        updateGeometry();
}

} // namespace mirvo
