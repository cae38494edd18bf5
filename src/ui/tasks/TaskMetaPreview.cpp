/*
 * Shows a resolved tail as a date pill or "no date" on the left and its text on the right. show()
 * rebuilds the pill, stores the full text in m_markdown and calls elide(), which puts a version
 * that fits into the label. A resize of the label runs elide() again from the stored text, so a
 * cut is never made from text already cut.
 */
#include "ui/tasks/TaskMetaPreview.h"

#include "core/i18n/Localization.h"
#include "ui/style/Brand.h"
#include "ui/style/FixedFont.h"
#include "ui/style/PlainText.h"
#include "ui/style/Tones.h"
#include "ui/tasks/TaskDatePill.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace mirvo {

namespace {

constexpr qreal kRadius = 10;

} // namespace

TaskMetaPreview::TaskMetaPreview(QWidget *parent)
    : QWidget(parent)
    , m_row(new QHBoxLayout(this))
    , m_noDate(PlainText::label(L("no date"), this))
    , m_markdownLabel(PlainText::label(this))
{
    m_row->setContentsMargins(10, 7, 10, 7);
    m_row->setSpacing(8);
    QFont small = m_noDate->font();
    small.setPixelSize(12);
    m_noDate->setFont(small);
    Tones::apply(*m_noDate, Brand::slate());
    m_row->addWidget(m_noDate);
    m_row->addSpacing(4);
    m_markdownLabel->setFont(FixedFont::pixels(10));
    Tones::apply(*m_markdownLabel, Brand::slate());
    // Takes what room is left and never asks for more: the text is cut to fit instead.
    m_markdownLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_markdownLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_row->addWidget(m_markdownLabel, 1);
    // The label is watched, not this widget, because its width also changes when the pill comes or
    // goes while the preview keeps its size.
    m_markdownLabel->installEventFilter(this);
}

void TaskMetaPreview::show(const TaskMeta &resolved)
{
    // Deleting the pill also takes it out of the layout. A pointer got from pill() is therefore
    // good only until the next show().
    delete m_pill;
    m_pill = nullptr;
    if (resolved.date) {
        // A missing start or end stays missing instead of becoming an empty string; five past nine
        // gives "09:05".
        const auto hhmm = [](const std::optional<QTime> &time) -> std::optional<QString> {
            if (!time)
                return std::nullopt;
            return time->toString(QStringLiteral("HH:mm"));
        };
        m_pill = new TaskDatePill(resolved.date->toString(QStringLiteral("yyyy-MM-dd")), hhmm(resolved.start),
            hhmm(resolved.end), true, this);
        m_row->insertWidget(0, m_pill);
    }
    // A tag that did not read is shown as it stays in the line, not as a missing date.
    m_noDate->setVisible(!resolved.date && resolved.unread.isEmpty());
    m_markdown = resolved.tail();
    elide();
}

void TaskMetaPreview::elide()
{
    // A label without a width yet is treated as 200 pixels wide; the resize that gives it one cuts
    // the text anew.
    const int room = m_markdownLabel->width() > 0 ? m_markdownLabel->width() : 200;
    m_markdownLabel->setText(m_markdownLabel->fontMetrics().elidedText(m_markdown, Qt::ElideMiddle, room));
    m_markdownLabel->setToolTip(
        m_markdownLabel->text() == m_markdown ? QString() : PlainText::tip(m_markdown));
}

bool TaskMetaPreview::eventFilter(QObject *watched, QEvent *event)
{
    // Setting the text here starts no loop: the label's horizontal policy ignores its text, so its
    // width stays the same.
    if (watched == m_markdownLabel && event->type() == QEvent::Resize)
        elide();
    return QWidget::eventFilter(watched, event);
}

void TaskMetaPreview::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    p.fillPath(shape, Brand::surfaceSubtle(palette()));
}

} // namespace mirvo
