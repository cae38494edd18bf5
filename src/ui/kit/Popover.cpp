#include "ui/kit/Popover.h"

#include "ui/style/Brand.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace mirvo {

Popover::Popover(QWidget *content, const QMargins &padding, int width, QWidget *parent)
    : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint)
    , m_content(content)
{
    setAttribute(Qt::WA_DeleteOnClose);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(padding);
    column->setSpacing(0);
    column->addWidget(content);
    column->setSizeConstraint(QLayout::SetFixedSize);
    if (width > 0) {
        const int inner = width - padding.left() - padding.right();
        content->setFixedWidth(inner);
        // Content that wraps is as tall as it needs at that width.
        if (content->hasHeightForWidth())
            content->setMinimumHeight(content->heightForWidth(inner));
    }
    // Any content that can ask to close: the popovers of the event preview, the priority list.
    if (content->metaObject()->indexOfSignal("closeRequested()") >= 0)
        connect(content, SIGNAL(closeRequested()), this, SLOT(close()));
}

void Popover::showBelow(QWidget *anchor)
{
    showAt(anchor->mapToGlobal(QPoint(0, anchor->height() + 4)));
}

void Popover::showBeside(QWidget *anchor, int gap)
{
    adjustSize();
    const QRect block(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    QPoint at(block.right() + 1 + gap, block.top());
    if (const QScreen *screen = anchor->screen()) {
        const QRect room = screen->availableGeometry();
        const int after = room.right() - block.right() - gap;
        const int before = block.left() - gap - room.left();
        // Over its own anchor it would hide what it is about: the leading side is taken when the
        // trailing one is too narrow and the leading one is wider.
        if (after < width() && before > after)
            at.setX(block.left() - gap - width());
    }
    showAt(at);
}

void Popover::showAt(const QPoint &globalTopLeft)
{
    adjustSize();
    QPoint at = globalTopLeft;
    if (const QScreen *screen = QGuiApplication::screenAt(globalTopLeft)) {
        const QRect room = screen->availableGeometry();
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - width())));
        at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - height())));
    }
    move(at);
    show();
}

void Popover::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.setPen(QPen(Brand::hairline(palette()), 1));
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void Popover::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    emit closed();
}

} // namespace mirvo
