#include "ui/tasks/sheet/NewTaskPreview.h"

#include "core/i18n/Localization.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/style/Brand.h"
#include "ui/style/FixedFont.h"
#include "ui/style/PlainText.h"
#include "ui/tasks/TaskDatePill.h"
#include "ui/tasks/sheet/NewTaskDraft.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace mirvo {

namespace {

QLabel *slateText(const QString &text, const QFont &font, QWidget *parent)
{
    auto *label = PlainText::label(text, parent);
    label->setFont(font);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Brand::slate());
    label->setPalette(p);
    return label;
}

QFont pixelFont(QFont font, int pixels)
{
    font.setPixelSize(pixels);
    return font;
}

} // namespace

NewTaskPreview::NewTaskPreview(const NewTaskDraft &draft, QWidget *parent)
    : QWidget(parent)
    , m_draft(draft)
{
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(10, 7, 10, 7);
    m_row->setSpacing(8);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    rebuild();
}

QString NewTaskPreview::noteText() const
{
    return m_note ? m_note->text() : QString();
}

void NewTaskPreview::clear()
{
    while (QLayoutItem *item = m_row->takeAt(0)) {
        // Hidden at once: the old line must not show through until it is deleted.
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_pill = nullptr;
    m_note = nullptr;
    m_lineLabel = nullptr;
    m_line.clear();
}

void NewTaskPreview::rebuild()
{
    clear();
    const QFont small = pixelFont(font(), 12);
    if (m_draft.isSeries()) {
        auto *symbol = PlainText::label(this);
        symbol->setPixmap(
            SymbolIcons::pixmap(QStringLiteral("repeat"), 14, Brand::slate(), devicePixelRatioF()));
        m_row->addWidget(symbol);
        // The repeat label is the German word the series' notes carry, shown as it is.
        m_note = slateText(
            L("Calendar series, %@ — no line in a note", m_draft.repeatMode.label()), small, this);
        m_row->addWidget(m_note, 1);
        return;
    }
    if (const auto day = m_draft.dateString()) {
        m_pill = new TaskDatePill(*day, m_draft.startString(), m_draft.endString(), true, this);
        m_row->addWidget(m_pill);
    } else {
        m_note = slateText(L("No due date"), small, this);
        m_row->addWidget(m_note);
    }
    m_row->addSpacing(4);
    m_line = m_draft.preview();
    m_lineLabel = slateText(m_line, FixedFont::pixels(10), this);
    m_lineLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_lineLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_lineLabel->setToolTip(PlainText::tip(m_line));
    // The label learns its width from the layout after it was made: it cuts its text then.
    m_lineLabel->installEventFilter(this);
    m_row->addWidget(m_lineLabel, 1);
    elide();
}

void NewTaskPreview::elide()
{
    if (!m_lineLabel)
        return;
    // Cut in the middle, so that the checkbox and the tail with date and priority stay in view.
    const int room = m_lineLabel->width();
    m_lineLabel->setText(m_lineLabel->fontMetrics().elidedText(m_line, Qt::ElideMiddle, room));
}

bool NewTaskPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_lineLabel && event->type() == QEvent::Resize)
        elide();
    return QWidget::eventFilter(watched, event);
}

void NewTaskPreview::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), 10, 10);
    p.fillPath(box, Brand::surfaceSubtle(palette()));
}

} // namespace mirvo
