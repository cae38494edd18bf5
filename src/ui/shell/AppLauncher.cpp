#include "ui/shell/AppLauncher.h"

#include "core/appstate/AppState.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/RecordingSlot.h"
#include "core/appstate/ServiceCalendarSource.h"
#include "core/appstate/StatusModel.h"
#include "core/calendar/CalendarService.h"
#include "core/i18n/Localization.h"
#include "core/support/Feedback.h"
#include "core/support/InterfaceLocale.h"
#include "core/work/Scheduler.h"
#include "platform/audio/CaptureBackend.h"
#include "platform/media/MediaCalls.h"
#include "recording/transcription/TranscriptionLog.h"
#include "ui/recording/RecordingServices.h"
#include "ui/settings/SettingsWindow.h"
#include "ui/shell/AppActions.h"
#include "ui/shell/DisplayProbe.h"
#include "ui/shell/FileHooks.h"
#include "ui/shell/MainView.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/RecordingPortsOf.h"
#include "ui/shell/SettingsPortsOf.h"
#include "ui/shell/SignalBridge.h"
#include "ui/shell/SingleInstance.h"
#include "ui/shell/SupportPortsOf.h"
#include "ui/state/LaunchConfig.h"
#include "ui/state/SleepWakeWatcher.h"
#include "ui/style/MenuButtonAccess.h"
#include "ui/style/PlaceholderTone.h"
#include "ui/style/PopupAccess.h"
#include "ui/support/CrashNotice.h"
#include "ui/support/OutsideFolderNotice.h"
#include "ui/support/UpdateCheck.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QPointer>
#include <QSessionManager>

#include <csignal>
#include <cstdio>

namespace mirvo {

namespace {
QPointer<MainWindow> g_mainWindow;
} // namespace

void AppLauncher::bringMainWindowToFront()
{
    if (!g_mainWindow)
        return;
    if (g_mainWindow->isMinimized())
        g_mainWindow->showNormal();
    g_mainWindow->show();
    g_mainWindow->raise();
    g_mainWindow->activateWindow();
}

void AppLauncher::openNotes(AppState &state, const QStringList &notes)
{
    for (const QString &note : notes) {
        const QString path = QFileInfo(note).absoluteFilePath();
        if (state.isVaultNote(path))
            state.note().open(path);
        else
            state.status().setText(L("The note lies outside the vaults."));
    }
}

void AppLauncher::acceptHandOvers(SingleInstance &instance, AppState &state)
{
    QObject::connect(&instance, &SingleInstance::requested, &state, [&state](const QStringList &notes) {
        openNotes(state, notes);
        bringMainWindowToFront();
    });
}

int AppLauncher::runApp(int &argc, char **argv, const QStringList &notes)
{
    DisplayProbe::require(QStringLiteral("mirvo app"), argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mirvo"));
    QApplication::setDesktopFileName(QStringLiteral("mirvo"));
    // Desktops without a theme of their own still get symbolic icons where Adwaita has them.
    QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    PlaceholderTone::follow(app);
    MenuButtonAccess::install();
    PopupAccess::install();
    // Qt's own texts and every date follow the interface language, not only the system locale.
    InterfaceLocale::install();

    // Before anything else is set up: a window app that already runs takes the files instead.
    SingleInstance instance;
    QString unguarded;
    if (instance.claim(notes, &unguarded) == SingleInstance::Role::handedOver)
        return 0;
    if (!unguarded.isEmpty()) {
        const QByteArray line
            = L("Mirvo cannot tell whether it is already running: %@", unguarded).toUtf8() + '\n';
        std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    }

    SignalBridge signalBridge({ SIGTERM, SIGHUP, SIGINT });
    QObject::connect(&signalBridge, &SignalBridge::received, &app, [] { QApplication::quit(); });

    AppActions actions;
    MainWindow window(actions);
    g_mainWindow = &window;

    // The feedback prompt keeps away for a while after a failed transcription.
    Feedback::setSources({ &platform::CrashReports::newest, TranscriptionLog::filePath() });
    const Config config = LaunchConfig::resolve();
    CalendarService service;
    ServiceCalendarSource source(service);
    AppState::Options options;
    // After a crash of the previous run, the sidebar offers to save the diagnostics.
    options.offerCrashReport = [shown = &window](AppState &made) {
        CrashNotice::offerCrashReport(made.navigation(), diagnosticsPortsOf(made), shown);
    };
    AppState state(config, source, options);
    actions.setState(&state);
    FileHooks::install(state, &window);
    // The recording road lives as long as the state, whose child it is.
    RecordingServices *recording = makeRecordingServices(state, soundServerBackend());
    actions.installRecording(*recording, &window, &AppLauncher::bringMainWindowToFront);
    window.install(new MainView(state, recording, &window));

    SleepWakeWatcher wake;
    QObject::connect(&wake, &SleepWakeWatcher::resumed, &state, &AppState::handleDayChange);

    // The session ends without passing through aboutToQuit: write the note when it asks. A note
    // that cannot be written then is kept in the recovery folder rather than lost with the process.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &state,
        [&state](QSessionManager &) { state.saveBeforeQuit(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &state, [&state, &window] {
        window.saveFrame();
        // A running recording is filed beside its note, to be transcribed later, before the note
        // is written.
        if (RecordingSlot::Driver *driver = state.recordingSlot().driver())
            driver->finishRecording(false);
        state.saveBeforeQuit();
    });

    OutsideFolderNotice::offer(state, state.navigation(), state.status(), [&state, recording] {
        SettingsWindow::open(settingsPortsOf(state, recording), SettingsWindow::notes);
    });
    openNotes(state, notes);
    acceptHandOvers(instance, state);

    // Each day on which the window becomes active counts once towards the feedback prompt.
    QObject::connect(
        &app, &QGuiApplication::applicationStateChanged, &state, [&state](Qt::ApplicationState s) {
            if (s == Qt::ApplicationActive)
                Feedback::merkeNutzungstag(state.scheduler().now());
        });
    UpdateCheck::shared().start(state.config());

    window.show();
    window.raise();
    window.activateWindow();
    return app.exec();
}

} // namespace mirvo
