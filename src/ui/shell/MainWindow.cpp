#include "ui/shell/MainWindow.h"

#include "platform/settings/UserDefaults.h"
#include "ui/shell/AppActions.h"
#include "ui/shell/MainMenu.h"
#include "ui/shell/MainView.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QScreen>

#include <algorithm>

namespace mirvo {

MainWindow::MainWindow(AppActions &actions, QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Mirvo"));
    MainMenu::build(*menuBar(), actions);
    actions.setWindow(this);
    connect(&actions, &AppActions::toggleSidebarRequested, this, [this] {
        if (m_view)
            m_view->toggleSidebar();
    });
    placeFrame();
}

void MainWindow::placeFrame()
{
    // The first size and the minimum fit the screen's free area (without panels and docks) with
    // room for the window manager's frame: on a small screen a window larger than that could not
    // be moved or resized, and its menu bar or its panes' edges would lie off the screen.
    QSize minimum(kMinWidth, kMinHeight);
    QSize first = minimum.expandedTo(QSize(kCreateWidth, kCreateHeight));
    const QScreen *s = screen();
    if (s) {
        const QSize room = s->availableSize().shrunkBy(kFrameAllowance);
        minimum = minimum.boundedTo(room);
        first = first.boundedTo(room);
    }
    setMinimumSize(minimum);
    resize(first);
    if (s) {
        // Centred with the frame it is reckoned to get; a window's position is its frame's.
        QRect outer(QPoint(), first.grownBy(kFrameAllowance));
        outer.moveCenter(s->availableGeometry().center());
        move(outer.topLeft());
    }
    const QByteArray stored = QByteArray::fromBase64(
        platform::UserDefaults::standard().value(QString::fromLatin1(kFrameKey)).toByteArray());
    if (!stored.isEmpty())
        restoreGeometry(stored);
}

void MainWindow::fitFrame()
{
    const QScreen *s = screen();
    if (!s)
        return;
    const QRect room = s->availableGeometry();
    const QRect frame = frameGeometry();
    if (room.contains(frame))
        return;
    const QRect inner = geometry();
    const QMargins decoration(inner.left() - frame.left(), inner.top() - frame.top(),
        frame.right() - inner.right(), frame.bottom() - inner.bottom());
    const QSize fit = room.size().shrunkBy(decoration);
    setMinimumSize(minimumSize().boundedTo(fit));
    const QSize size = inner.size().boundedTo(fit);
    const QRect outer(frame.topLeft(), size.grownBy(decoration));
    const int x
        = std::clamp(outer.left(), room.left(), std::max(room.left(), room.right() + 1 - outer.width()));
    const int y
        = std::clamp(outer.top(), room.top(), std::max(room.top(), room.bottom() + 1 - outer.height()));
    resize(size);
    move(x, y);
}

void MainWindow::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    // The frame is known once the window manager has put the window into it: then it is fitted to
    // the screen once, since the first size only guessed the frame's size.
    if (m_frameFitted || !isVisible() || frameGeometry() == geometry())
        return;
    m_frameFitted = true;
    fitFrame();
}

void MainWindow::install(MainView *view)
{
    m_view = view;
    setCentralWidget(view);
}

void MainWindow::saveFrame() const
{
    platform::UserDefaults::standard().setValue(QString::fromLatin1(kFrameKey), saveGeometry().toBase64());
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    saveFrame();
    QMainWindow::closeEvent(event);
}

} // namespace mirvo
