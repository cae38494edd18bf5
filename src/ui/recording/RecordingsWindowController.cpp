#include "ui/recording/RecordingsWindowController.h"

#include "core/appstate/RecordingSlot.h"
#include "core/i18n/Localization.h"
#include "ui/recording/RecordingsLibraryView.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

namespace mirvo {

RecordingsWindowController &RecordingsWindowController::shared()
{
    // Kept for the life of the process, like the menu item that calls it.
    static RecordingsWindowController *const controller = new RecordingsWindowController;
    return *controller;
}

RecordingsLibraryView *RecordingsWindowController::view() const
{
    return m_window ? m_window->findChild<RecordingsLibraryView *>() : nullptr;
}

void RecordingsWindowController::show(const RecordingPorts &ports, std::function<void()> showMainWindow)
{
    if (!m_window) {
        auto *window = new QWidget(nullptr, Qt::Window);
        window->setObjectName(QStringLiteral("recordingsWindow"));
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowTitle(L("Recordings"));
        auto *layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *view = new RecordingsLibraryView(ports, false, window);
        if (showMainWindow)
            connect(view, &RecordingsLibraryView::noteOpened, window, std::move(showMainWindow));
        layout->addWidget(view);
        window->setMinimumSize(720, 380);
        window->resize(900, 520);
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            QRect frame(QPoint(), window->size());
            frame.moveCenter(screen->availableGeometry().center());
            window->move(frame.topLeft());
        }
        window->installEventFilter(this);
        // The state goes before the process ends (tests build many); its window goes with its parts.
        connect(&ports.slot, &QObject::destroyed, window, [window] { delete window; });
        m_window = window;
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

bool RecordingsWindowController::eventFilter(QObject *watched, QEvent *event)
{
    // Forgotten as it closes, so that the next show builds it anew even before it is deleted.
    if (watched == m_window && event->type() == QEvent::Close)
        m_window.clear();
    return QObject::eventFilter(watched, event);
}

} // namespace mirvo
