/*
 * Sizes and places a window within its screen's available area, in two steps. place() reserves an
 * assumed allowance for the frame and leaves a FramedOnce on the window; that waits for a real
 * frame and calls fitFrame(), which corrects size and position by the measured margins.
 */
#include "ui/kit/ScreenFit.h"

#include <QEvent>
#include <QObject>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace mirvo {

namespace {

// Fits the window once, when it has moved into a frame of the window manager, and goes.
class FramedOnce : public QObject
{
public:
    // The window is also the parent, so this object goes with it even if no framed move ever
    // comes.
    explicit FramedOnce(QWidget &window)
        : QObject(&window)
        , m_window(window)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_window && event->type() == QEvent::Move && m_window.isVisible()
            && m_window.frameGeometry() != m_window.geometry()) {
            // Removed first, because fitFrame() may move the window and send another Move event
            // through here. deleteLater() is needed as the object is still inside its own handler.
            m_window.removeEventFilter(this);
            ScreenFit::fitFrame(m_window);
            deleteLater();
        }
        return false;
    }

private:
    QWidget &m_window;
};

} // namespace

void ScreenFit::place(QWidget &window, QSize minimum, QSize first)
{
    first = first.expandedTo(minimum);
    const QScreen *s = window.screen();
    if (s) {
        const QSize room = s->availableSize().shrunkBy(kFrameAllowance);
        // The minimum gives way too; left larger than the room, it would hold the window at that
        // size.
        minimum = minimum.boundedTo(room);
        first = first.boundedTo(room);
    }
    window.setMinimumSize(minimum);
    window.resize(first);
    if (s) {
        // Centred with the frame it is reckoned to get; a window's position is its frame's.
        QRect outer(QPoint(), first.grownBy(kFrameAllowance));
        outer.moveCenter(s->availableGeometry().center());
        window.move(outer.topLeft());
    }
    new FramedOnce(window);
}

void ScreenFit::fitFrame(QWidget &window)
{
    const QScreen *s = window.screen();
    if (!s)
        return;
    const QRect room = s->availableGeometry();
    const QRect frame = window.frameGeometry();
    if (room.contains(frame))
        return;
    const QRect inner = window.geometry();
    // A frame at (100, 100) around content at (104, 130) gives a left margin of 4 and a top margin
    // of 30.
    const QMargins decoration(inner.left() - frame.left(), inner.top() - frame.top(),
        frame.right() - inner.right(), frame.bottom() - inner.bottom());
    const QSize fit = room.size().shrunkBy(decoration);
    // Lowered before the resize below, which could not go under the old minimum.
    window.setMinimumSize(window.minimumSize().boundedTo(fit));
    const QSize size = inner.size().boundedTo(fit);
    const QRect outer(frame.topLeft(), size.grownBy(decoration));
    // QRect::right() is left + width - 1, hence the + 1: in a room from 0 to 1919, a frame 800
    // wide may start at 1120 at most. std::max keeps the upper bound from falling below the lower
    // one, which std::clamp does not allow.
    const int x
        = std::clamp(outer.left(), room.left(), std::max(room.left(), room.right() + 1 - outer.width()));
    const int y
        = std::clamp(outer.top(), room.top(), std::max(room.top(), room.bottom() + 1 - outer.height()));
    window.resize(size);
    window.move(x, y);
}

} // namespace mirvo
