/*
 * Joins the menu bar and the main view in one window and keeps its geometry across runs. The
 * constructor builds the menus and places the frame; the view arrives later through install, and
 * until then the sidebar command does nothing.
 */
#include "ui/shell/MainWindow.h"

#include "platform/settings/UserDefaults.h"
#include "ui/kit/ScreenFit.h"
#include "ui/shell/AppActions.h"
#include "ui/shell/MainMenu.h"
#include "ui/shell/MainView.h"

#include <QCloseEvent>
#include <QMenuBar>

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
    ScreenFit::place(*this, QSize(kMinWidth, kMinHeight), QSize(kCreateWidth, kCreateHeight));
    // The geometry is stored as base64 text; without a stored value the frame just placed stays.
    const QByteArray stored = QByteArray::fromBase64(
        platform::UserDefaults::standard().value(QString::fromLatin1(kFrameKey)).toByteArray());
    if (!stored.isEmpty())
        restoreGeometry(stored);
}

void MainWindow::install(MainView *view)
{
    m_view = view;
    // QMainWindow owns the view from here on, and a second call would delete the earlier one.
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
