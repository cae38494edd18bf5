#include "ui/settings/SettingsWindow.h"

#include "core/appstate/AppState.h"
#include "core/i18n/Localization.h"
#include "recording/models/DiarizationModelStore.h"
#include "recording/models/WhisperModelStore.h"
#include "recording/transcription/TranscriptionLog.h"
#include "ui/recording/RecordingServices.h"
#include "ui/settings/AboutPane.h"
#include "ui/settings/CalendarPane.h"
#include "ui/settings/LabPane.h"
#include "ui/settings/MCPSettingsPane.h"
#include "ui/settings/NotesPane.h"
#include "ui/settings/StoragePane.h"
#include "ui/settings/TranscriptionSettingsPane.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace mirvo {

const QString SettingsWindow::storage = QStringLiteral("storage");
const QString SettingsWindow::calendar = QStringLiteral("calendar");
const QString SettingsWindow::notes = QStringLiteral("notes");
const QString SettingsWindow::transcription = QStringLiteral("transcription");
const QString SettingsWindow::aiConnection = QStringLiteral("ai");
const QString SettingsWindow::lab = QStringLiteral("labor");
const QString SettingsWindow::about = QStringLiteral("info");

namespace {

QPointer<SettingsWindow> &openWindow()
{
    static QPointer<SettingsWindow> window;
    return window;
}

} // namespace

std::vector<SettingsWindow::PaneEntry> SettingsWindow::paneEntries()
{
    return {
        { storage, L("Storage"),
            [](SettingsWindow &window) { return new StoragePane(window.m_copy, window.m_state); } },
        { calendar, L("Calendar"),
            [](SettingsWindow &window) { return new CalendarPane(window.m_copy, window.m_state); } },
        { notes, L("Notes"),
            [](SettingsWindow &window) { return new NotesPane(window.m_copy, window.m_state); } },
        { transcription, L("Transcription"),
            [](SettingsWindow &window) -> QWidget * {
                RecordingServices *services = RecordingServices::of(window.m_state);
                return new TranscriptionSettingsPane(window.m_copy,
                    { WhisperModelStore::shared(), DiarizationModelStore::shared(),
                        TranscriptionLog::shared(), services ? &services->inputs() : nullptr });
            } },
        { aiConnection, L("AI Connection"),
            [](SettingsWindow &window) -> QWidget * { return new MCPSettingsPane(window.m_state); } },
        { lab, L("Lab"), [](SettingsWindow &window) { return new LabPane(window.m_copy, window.m_state); } },
        { about, L("About"),
            [](SettingsWindow &window) { return new AboutPane(window.m_copy, window.m_state); } },
    };
}

SettingsWindow::SettingsWindow(AppState &state, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_state(state)
    , m_copy(SettingsWorkingCopy::load(state.config(), state.targetCalendarIdentifier()))
{
    setObjectName(QStringLiteral("settingsWindow"));
    setWindowTitle(L("Settings"));
    resize(840, 640);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 12);
    auto *body = new QHBoxLayout;
    body->setSpacing(0);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("settingsPanes"));
    m_list->setFixedWidth(170);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setStyleSheet(
        QStringLiteral("QListWidget { padding-top: 10px; } QListWidget::item { padding: 5px 10px; }"));
    body->addWidget(m_list);
    m_stack = new QStackedWidget(this);
    body->addWidget(m_stack, 1);
    column->addLayout(body, 1);

    for (const PaneEntry &entry : paneEntries()) {
        QWidget *page = entry.make(*this);
        page->setProperty("settingsPane", entry.id);
        m_stack->addWidget(page);
        m_list->addItem(entry.title);
        m_ids.append(entry.id);
    }
    connect(m_list, &QListWidget::currentRowChanged, m_stack, &QStackedWidget::setCurrentIndex);
    m_list->setCurrentRow(0);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 0, 12, 0);
    buttons->addStretch(1);
    m_cancel = new QPushButton(L("Cancel"), this);
    m_save = new QPushButton(L("Save"), this);
    m_save->setDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    column->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(m_save, &QPushButton::clicked, this, &SettingsWindow::save);
}

SettingsWindow::~SettingsWindow()
{
    // The panes edit the copy, a member: they go first.
    delete m_stack;
}

SettingsWindow *SettingsWindow::open(AppState &state, const QString &pane)
{
    QPointer<SettingsWindow> &window = openWindow();
    if (!window) {
        window = new SettingsWindow(state);
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->showPane(pane);
    if (window->isMinimized())
        window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

SettingsWindow *SettingsWindow::current()
{
    return openWindow();
}

void SettingsWindow::showPane(const QString &id)
{
    const int at = m_ids.indexOf(id);
    if (at >= 0)
        m_list->setCurrentRow(at);
}

QString SettingsWindow::currentPane() const
{
    return m_ids.value(m_list->currentRow());
}

QWidget *SettingsWindow::pane(const QString &id) const
{
    const int at = m_ids.indexOf(id);
    return at >= 0 ? m_stack->widget(at) : nullptr;
}

void SettingsWindow::save()
{
    m_state.updateConfig(m_copy.applied(m_state.config()));
    close();
}

} // namespace mirvo
