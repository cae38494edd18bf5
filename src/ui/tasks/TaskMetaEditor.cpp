/*
 * Builds the panel around one draft, m_draft, and keeps the widgets in step with it. The chips
 * edit the draft and emit changed(), which runs refresh() to redraw the chips, the preview and the
 * Remove date button from it. The buttons read the draft only when clicked and pass the outcome to
 * the two callbacks, so the panel neither saves nor closes itself.
 */
#include "ui/tasks/TaskMetaEditor.h"

#include "core/i18n/Localization.h"
#include "ui/kit/ApplyCancelRow.h"
#include "ui/kit/QuietButton.h"
#include "ui/style/Brand.h"
#include "ui/style/FixedFont.h"
#include "ui/style/PlainText.h"
#include "ui/style/Tones.h"
#include "ui/tasks/TaskMetaArrow.h"
#include "ui/tasks/TaskMetaChips.h"
#include "ui/tasks/TaskMetaPreview.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace mirvo {

namespace {

constexpr int kTitleLines = 2;

} // namespace

TaskMetaEditor::TaskMetaEditor(const TaskMeta &meta, const QString &title, int arrowOffset,
    std::function<void(const TaskMeta &)> onApply, std::function<void()> onClose, QWidget *parent)
    : QWidget(parent)
    , m_draft(meta)
    , m_onApply(std::move(onApply))
    , m_onClose(std::move(onClose))
    , m_now([] { return QDateTime::currentDateTime(); })
{
    setFixedWidth(kWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    column->setSpacing(0);
    m_arrow = new TaskMetaArrow(arrowOffset, this);
    column->addWidget(m_arrow);

    m_card = new QWidget(this);
    auto *rows = new QVBoxLayout(m_card);
    rows->setContentsMargins(16, 16, 16, 16);
    rows->setSpacing(12);
    rows->addWidget(header(title));
    // The chips get a function that reads m_now at each call, not the clock itself, so a clock set
    // later through setClock() reaches them too.
    m_chips = new TaskMetaChips(
        m_draft, [this] { return m_now(); }, m_card);
    connect(m_chips, &TaskMetaChips::changed, this, [this] { refresh(); });
    rows->addWidget(m_chips);
    m_preview = new TaskMetaPreview(m_card);
    rows->addWidget(m_preview);

    // Apply hands out resolved(), the same form that refresh() gives the preview, so what is shown
    // is what is written.
    m_buttons = new ApplyCancelRow([this] { m_onApply(m_draft.resolved()); }, [this] { m_onClose(); }, this);
    m_buttons->setParent(m_card);
    m_removeDate = new QuietButton(
        L("Remove date"), QStringLiteral("calendar.badge.minus"),
        [this] { m_onApply(m_draft.withoutDate()); }, m_buttons);
    m_removeDate->setColor(Brand::coralInk(palette()));
    m_buttons->addLeading(m_removeDate);
    rows->addWidget(m_buttons);
    column->addWidget(m_card);
    // Comes last because refresh() uses the chips, the preview and the Remove date button without
    // null checks.
    refresh();
}

TaskMetaEditor::~TaskMetaEditor()
{
    // The chips' popover edits the draft, a member that is gone before the children are.
    delete m_chips;
}

QWidget *TaskMetaEditor::header(const QString &title)
{
    auto *box = new QWidget(m_card);
    auto *lines = new QVBoxLayout(box);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    m_title = PlainText::label(title.isEmpty() ? L("Task") : title, box);
    QFont bold = m_title->font();
    bold.setPixelSize(15);
    bold.setBold(true);
    m_title->setFont(bold);
    m_title->setWordWrap(true);
    // Word wrap alone would let a long title grow the card. With a line spacing of 18 the label
    // stops at 36 pixels, and the top alignment keeps the first two lines in view.
    m_title->setMaximumHeight(kTitleLines * QFontMetrics(bold).lineSpacing());
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lines->addWidget(m_title);
    auto *plan = PlainText::label(L("Plan"), box);
    plan->setFont(FixedFont::pixels(12));
    Tones::apply(*plan, Brand::slate());
    lines->addWidget(plan);
    return box;
}

void TaskMetaEditor::setClock(std::function<QDateTime()> now)
{
    // The function must not be empty, as the chips' clock calls it unchecked.
    m_now = std::move(now);
    refresh();
}

void TaskMetaEditor::refresh()
{
    m_chips->redraw();
    m_preview->show(m_draft.resolved());
    m_removeDate->setVisible(m_draft.meta().date.has_value());
}

void TaskMetaEditor::paintEvent(QPaintEvent *)
{
    // Fill and border are painted here, behind the child widgets. With the card at x 6 and 328
    // wide, the path runs from 6.5 to 333.5, so the 1-wide pen covers whole pixels inside the
    // edge.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The hairline lies inside the card's edge.
    const QRectF card = QRectF(m_card->geometry()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(card, kRadius, kRadius);
    p.fillPath(shape, palette().color(QPalette::Window));
    p.setPen(QPen(Brand::hairline(palette()), 1));
    p.drawPath(shape);
}

} // namespace mirvo
