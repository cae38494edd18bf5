/*
 * Shows the top of the event preview: a task checkbox or a colour bar, the title, and a subline
 * below it. redraw() picks the visible widgets from the linked task and from whether the event is
 * editable, and fills them from the shared fields. Typing changes only the title in those fields;
 * Return runs commitTitle(), which saves it or puts the event's title back. The event is held by
 * reference and replaced by the saved one, so later edits through the same reference start from
 * it.
 */
#include "ui/planning/EventPreviewHeader.h"

#include "core/appstate/BlockEdits.h"
#include "core/appstate/ConfigPort.h"
#include "core/appstate/TaskLineEdits.h"
#include "core/i18n/Localization.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/planning/EventPreviewFields.h"
#include "ui/planning/EventPreviewText.h"
#include "ui/style/Brand.h"
#include "ui/style/FixedFont.h"
#include "ui/style/HexColor.h"
#include "ui/style/PlainText.h"
#include "ui/tasks/LaneStyle.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace mirvo {

namespace {

constexpr int kTitlePixels = 17;
constexpr int kTitleLines = 3;

// Shared by the editable field and the read-only label, so the title looks the same in either.
QFont titleFont(QFont font)
{
    font.setPixelSize(kTitlePixels);
    font.setBold(true);
    return font;
}

} // namespace

EventPreviewHeader::EventPreviewHeader(ConfigPort &config, BlockEdits &edits, TaskLineEdits &taskEdits,
    platform::CalendarEvent &event, EventPreviewFields &fields, QWidget *parent)
    : QWidget(parent)
    , m_config(config)
    , m_edits(edits)
    , m_taskEdits(taskEdits)
    , m_event(event)
    , m_fields(fields)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);

    m_checkbox = new QToolButton(this);
    m_checkbox->setAutoRaise(true);
    m_checkbox->setIconSize(QSize(15, 15));
    m_checkbox->setCursor(Qt::PointingHandCursor);
    m_checkbox->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; margin-top: 2px; }"));
    // The task is looked up at the click rather than kept from the last redraw, so the toggle acts
    // on its current state. The icon changes with the next redraw().
    connect(m_checkbox, &QToolButton::clicked, this, [this] {
        if (const auto task = m_edits.taskForEvent(m_event))
            m_taskEdits.toggleTaskDone(*task);
    });
    row->addWidget(m_checkbox, 0, Qt::AlignTop);

    // The bar sits in a widget of its own so that hiding it also takes away its margins.
    m_barRoom = new QWidget(this);
    auto *barColumn = new QVBoxLayout(m_barRoom);
    barColumn->setContentsMargins(0, 2, 0, 2);
    m_colorBar = new QFrame(m_barRoom);
    m_colorBar->setFixedWidth(4);
    m_colorBar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    barColumn->addWidget(m_colorBar);
    row->addWidget(m_barRoom);

    auto *column = new QVBoxLayout;
    column->setSpacing(3);
    m_titleField = new QLineEdit(this);
    m_titleField->setFrame(false);
    m_titleField->setPlaceholderText(L("Title"));
    m_titleField->setFont(titleFont(font()));
    m_titleField->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; padding: 0; }"));
    // textEdited reports typing only, so the setText() calls in redraw() and commitTitle() do not
    // write back into the fields.
    connect(
        m_titleField, &QLineEdit::textEdited, this, [this](const QString &text) { m_fields.title = text; });
    connect(m_titleField, &QLineEdit::returnPressed, this, &EventPreviewHeader::commitTitle);
    column->addWidget(m_titleField);
    m_titleText = PlainText::label(this);
    m_titleText->setFont(titleFont(font()));
    m_titleText->setWordWrap(true);
    // A longer read-only title is cut off after three lines of height.
    m_titleText->setMaximumHeight(QFontMetrics(m_titleText->font()).lineSpacing() * kTitleLines);
    m_titleText->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    column->addWidget(m_titleText);
    m_subline = PlainText::label(this);
    QFont mono = FixedFont::over(font());
    mono.setPixelSize(12);
    m_subline->setFont(mono);
    QPalette slate = m_subline->palette();
    slate.setColor(QPalette::WindowText, Brand::slate());
    m_subline->setPalette(slate);
    // With its width hint ignored, a long subline cannot widen the preview; it takes the room it
    // gets and showSubline() shortens the text to fit.
    m_subline->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(m_subline);
    row->addLayout(column, 1);
    redraw();
}

void EventPreviewHeader::redraw()
{
    const std::optional<VaultTask> task = m_edits.taskForEvent(m_event);
    const bool editable = m_edits.isEditable(m_event);

    // Checkbox and bar share the leading place: exactly one is shown, depending on whether a task
    // is linked.
    m_checkbox->setVisible(task.has_value());
    m_barRoom->setVisible(!task);
    if (task) {
        const bool done = task->status == TaskStatus::done;
        const QString symbol = LaneStyle::symbol(task->status);
        m_checkbox->setIcon(SymbolIcons::icon(symbol, done ? Brand::mint() : Brand::slate(), 15));
        // Which symbol it shows, for anyone who reads the widget rather than its pixels.
        m_checkbox->setProperty("symbol", symbol);
        m_checkbox->setToolTip(done ? L("Reopen") : L("Complete task"));
    } else {
        const QColor color
            = HexColor::parse(m_config.blockColor(m_event, std::nullopt)).value_or(Brand::slate());
        m_colorBar->setStyleSheet(
            QStringLiteral("QFrame { background: %1; border-radius: 2px; }").arg(color.name()));
    }

    m_titleField->setVisible(editable);
    m_titleText->setVisible(!editable);
    // setText() moves the cursor to the end and clears the undo history, so an unchanged text is
    // left alone while the user types.
    if (m_titleField->text() != m_fields.title)
        m_titleField->setText(m_fields.title);
    m_titleText->setText(m_fields.title);

    // The full text is kept apart from the label, which may hold a shortened one; each resize
    // shortens it anew from here.
    m_sublineText = EventPreviewText::subline(m_fields, task);
    showSubline();
}

void EventPreviewHeader::showSubline()
{
    // A label that has no width yet is measured against 300, or the text would shrink to nothing.
    const int room = m_subline->width() > 0 ? m_subline->width() : 300;
    m_subline->setText(m_subline->fontMetrics().elidedText(m_sublineText, Qt::ElideMiddle, room));
    // The tooltip carries the full text only when the label had to shorten it.
    m_subline->setToolTip(m_subline->text() == m_sublineText ? QString() : PlainText::tip(m_sublineText));
}

void EventPreviewHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Widening brings back parts of the text that a narrower header had cut.
    showSubline();
}

void EventPreviewHeader::commitTitle()
{
    const QString trimmed = m_fields.title.trimmed();
    // Blanks at the ends do not count as a change: " Standup " on an event called "Standup" is not
    // saved. The shown start and end go along with the title, and the span in the fields sets how
    // much of a series changes.
    if (m_edits.isEditable(m_event) && !trimmed.isEmpty() && trimmed != m_event.title) {
        // A split series hands the occurrence a new identifier: the next edit must act on the
        // event as saved, not on the copy taken when the preview opened.
        if (std::optional<platform::CalendarEvent> saved = m_edits.updateEventDetails(
                m_event, trimmed, m_fields.start, m_fields.end, std::nullopt, m_fields.span, std::nullopt))
            m_event = std::move(*saved);
        // The field keeps what was typed, blanks and all.
        return;
    }
    // Reached when the event is read-only or the title is blank or unchanged. The field and label
    // return to the event's title, so a field emptied by mistake shows "Standup" again.
    // m_fields.title is set by hand because setText() does not emit textEdited. fieldsChanged()
    // goes out on this path only.
    m_fields.title = m_event.title;
    m_titleField->setText(m_fields.title);
    m_titleText->setText(m_fields.title);
    emit fieldsChanged();
}

} // namespace mirvo
