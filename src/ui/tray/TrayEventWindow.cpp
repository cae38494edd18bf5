#include "ui/tray/TrayEventWindow.h"

#include "ui/planning/EventPreviewView.h"
#include "ui/style/Brand.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace mirvo {

namespace {
constexpr int kPointerGap = 8;
} // namespace

TrayEventWindow::TrayEventWindow(EventPreviewView *preview)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_preview(preview)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Mirvo"));
    auto *column = new QVBoxLayout(this);
    // Room for the hairline around the preview.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->addWidget(preview);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    // Queued: the question that reported it is still finishing its click.
    connect(preview, &EventPreviewView::removed, this, &QWidget::close, Qt::QueuedConnection);
}

void TrayEventWindow::showNear(const QPoint &globalPoint)
{
    adjustSize();
    QPoint at = globalPoint + QPoint(kPointerGap, kPointerGap);
    if (const QScreen *screen = QGuiApplication::screenAt(globalPoint)) {
        const QRect room = screen->availableGeometry();
        // Beside the pointer where there is room, else pushed back onto the screen.
        if (at.x() + width() > room.right())
            at.setX(globalPoint.x() - kPointerGap - width());
        if (at.y() + height() > room.bottom())
            at.setY(globalPoint.y() - kPointerGap - height());
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - width())));
        at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - height())));
    }
    move(at);
    show();
    raise();
    activateWindow();
}

void TrayEventWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.setPen(QPen(Brand::hairline(palette()), 1));
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void TrayEventWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || isActiveWindow())
        return;
    // Decided once the activation has settled: a popover or a question of the preview takes it over
    // for a moment, another program for good.
    QTimer::singleShot(0, this, [this] {
        if (!holdsActiveWindow() && !QApplication::activePopupWidget())
            close();
    });
}

bool TrayEventWindow::holdsActiveWindow() const
{
    for (const QWidget *w = QApplication::activeWindow(); w; w = w->parentWidget()) {
        if (w == this)
            return true;
    }
    return false;
}

} // namespace mirvo
