/*
 * Shows the settings panes beside a list and edits a working copy that reaches the configuration
 * only through apply(). List rows, stack pages and ids are filled in one loop and share one index,
 * which is also the number of the navigation's SettingsPane. Choosing a row switches the page and
 * tells the navigation; a change of the navigation comes back through followState and selects the
 * row. Cancel drops the copy with the window, Save applies it and closes, and a restart applies it
 * and relaunches the program.
 */
#include "ui/settings/SettingsWindow.h"

#include "core/appstate/ConfigPort.h"
#include "core/appstate/Navigation.h"
#include "core/appstate/StatusModel.h"
#include "core/calendar/CalendarLists.h"
#include "core/calendar/CalendarService.h"
#include "core/i18n/Localization.h"
#include "recording/models/DiarizationModelStore.h"
#include "recording/models/WhisperModelStore.h"
#include "recording/transcription/TranscriptionLog.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/kit/ScreenFit.h"
#include "ui/settings/AboutPane.h"
#include "ui/settings/CalendarPane.h"
#include "ui/settings/LabPane.h"
#include "ui/settings/MCPSettingsPane.h"
#include "ui/settings/NotesPane.h"
#include "ui/settings/StoragePane.h"
#include "ui/settings/TranscriptionSettingsPane.h"
#include "ui/style/Brand.h"
#include "ui/style/PlainText.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace mirvo {

// Some values differ from the names of their constants, such as "labor" for lab and "info" for
// about, so look panes up by the constants.
const QString SettingsWindow::storage = QStringLiteral("storage");
const QString SettingsWindow::calendar = QStringLiteral("calendar");
const QString SettingsWindow::notes = QStringLiteral("notes");
const QString SettingsWindow::transcription = QStringLiteral("transcription");
const QString SettingsWindow::aiConnection = QStringLiteral("ai");
const QString SettingsWindow::lab = QStringLiteral("labor");
const QString SettingsWindow::about = QStringLiteral("info");

namespace {

constexpr int kListMinWidth = 170;
constexpr int kListWidth = 190;
constexpr int kListMaxWidth = 240;

// The pointer clears itself when the window is destroyed, so a closed and deleted window is never
// handed out.
QPointer<SettingsWindow> &openWindow()
{
    static QPointer<SettingsWindow> window;
    return window;
}

} // namespace

// Building this list creates no pane: each entry just carries a function that makes its page,
// called once by the constructor. open() uses the list for the ids alone. The order is binding,
// since an entry's position is converted to SettingsPane and back.
std::vector<SettingsWindow::PaneEntry> SettingsWindow::paneEntries()
{
    return {
        { storage, L("Storage"), QStringLiteral("externaldrive"),
            [](SettingsWindow &window) { return new StoragePane(window.m_copy); } },
        { calendar, L("Calendar"), QStringLiteral("calendar"),
            [](SettingsWindow &window) { return new CalendarPane(window.m_copy, window.m_ports.config); } },
        { notes, L("Notes"), QStringLiteral("doc.text"),
            [](SettingsWindow &window) {
                return new NotesPane(window.m_copy, window.m_ports.vaults, window.m_ports.archive);
            } },
        { transcription, L("Transcription"), QStringLiteral("waveform"),
            [](SettingsWindow &window) -> QWidget * {
                // The function itself may be unset, and calling an empty one would throw; the pane
                // gets a null pointer then.
                const auto &inputs = window.m_ports.audioInputs;
                return new TranscriptionSettingsPane(window.m_copy,
                    { WhisperModelStore::shared(), DiarizationModelStore::shared(),
                        TranscriptionLog::shared(), inputs ? inputs() : nullptr });
            } },
        { aiConnection, L("AI Connection"), QStringLiteral("point.3.connected.trianglepath.dotted"),
            [](SettingsWindow &window) -> QWidget * {
                return new MCPSettingsPane(window.m_ports.config, window.m_ports.status);
            } },
        { lab, L("Lab"), QStringLiteral("flask"),
            [](SettingsWindow &window) { return new LabPane(window.m_copy); } },
        { about, L("About"), QStringLiteral("info.circle"),
            [](SettingsWindow &window) -> QWidget * {
                // The callback may hold the window by reference because the pane is the window's
                // descendant and is deleted with it.
                return new AboutPane(window.m_copy, window.m_language, window.m_ports.diagnostics,
                    [&window] { window.saveAndRestart(); });
            } },
    };
}

// Both working states, the copy and the language, are loaded before the panes are made, as the
// panes receive references to them. The selection is connected after the list is filled and the
// navigation's pane is taken over last, so that first selection already runs through the handler.
SettingsWindow::SettingsWindow(const SettingsPorts &ports, QWidget *parent)
    : QDialog(parent,
        Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
            | Qt::WindowCloseButtonHint)
    , m_ports(ports)
    , m_copy(SettingsWorkingCopy::load(ports.config.config(), ports.config.targetCalendarIdentifier()))
    , m_language(AppLanguage::chosen())
{
    setObjectName(QStringLiteral("settingsWindow"));
    setWindowTitle(L("Settings"));
    // Fitted like the main window: on a small screen its title bar and buttons stay on it.
    ScreenFit::place(*this, QSize(620, 440), QSize(780, 560));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setChildrenCollapsible(false);
    m_list = new QListWidget(m_splitter);
    m_list->setObjectName(QStringLiteral("settingsPanes"));
    m_list->setAccessibleName(L("Settings"));
    m_list->setMinimumWidth(kListMinWidth);
    m_list->setMaximumWidth(kListMaxWidth);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setIconSize(QSize(16, 16));
    m_list->setStyleSheet(
        QStringLiteral("QListWidget { padding-top: 10px; } QListWidget::item { padding: 5px 10px; }"));
    m_stack = new QStackedWidget(m_splitter);
    m_splitter->addWidget(m_list);
    m_splitter->addWidget(m_stack);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    // Read after the window has been sized: at a width of 780 the list gets 190 and the pages 590.
    m_splitter->setSizes({ kListWidth, width() - kListWidth });
    column->addWidget(m_splitter, 1);

    for (const PaneEntry &entry : paneEntries()) {
        QWidget *page = entry.make(*this);
        page->setProperty("settingsPane", entry.id);
        m_stack->addWidget(page);
        // On the selection's blue ground the symbol turns white.
        QIcon icon = SymbolIcons::icon(entry.symbol, Brand::blue());
        // One pixmap for plain and one for double-density screens.
        for (const qreal ratio : { 1.0, 2.0 })
            icon.addPixmap(SymbolIcons::pixmap(entry.symbol, 16, Qt::white, ratio), QIcon::Selected);
        auto *item = new QListWidgetItem(icon, entry.title, m_list);
        item->setData(Qt::UserRole, entry.symbol);
        m_ids.append(entry.id);
    }
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0)
            return;
        m_stack->setCurrentIndex(row);
        // The comparison ends the circle between list and navigation: a row set by followState
        // already matches and is not sent back.
        if (m_ports.navigation.settingsPane() != SettingsPane(row))
            m_ports.navigation.setSettingsPane(SettingsPane(row));
    });
    connect(&m_ports.navigation, &Navigation::panelsChanged, this, &SettingsWindow::followState);
    followState();

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    column->addWidget(line);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 12, 12, 12);
    m_problem = PlainText::label(this);
    m_problem->setObjectName(QStringLiteral("settingsProblem"));
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet(QStringLiteral("color: %1;").arg(Brand::coral().name()));
    m_problem->hide();
    buttons->addWidget(m_problem, 1);
    buttons->addStretch(0);
    m_cancel = new QPushButton(L("Cancel"), this);
    m_save = new QPushButton(L("Save"), this);
    // Enter in a field saves, unless another button has taken over the default role.
    m_save->setDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    column->addLayout(buttons);
    // Cancel, Escape and the title bar's close button all close without writing anything.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &SettingsWindow::save);
}

// Qt would delete the child widgets in the base class's destructor, which runs after this class's
// members are gone.
SettingsWindow::~SettingsWindow()
{
    // The panes edit the copy, a member: they go first.
    delete m_stack;
}

// The navigation is set before the window exists, so a new window picks the pane up in its
// constructor, while an open one follows the navigation's signal. For example, the id "notes" is
// at index 2 and becomes SettingsPane(2); an unknown id gives -1 and leaves the navigation alone.
SettingsWindow *SettingsWindow::open(const SettingsPorts &ports, const QString &pane)
{
    const qsizetype at = [&pane] {
        QStringList ids;
        for (const PaneEntry &entry : paneEntries())
            ids << entry.id;
        return ids.indexOf(pane);
    }();
    if (at >= 0)
        ports.navigation.setSettingsPane(SettingsPane(at));
    QPointer<SettingsWindow> &window = openWindow();
    if (!window) {
        window = new SettingsWindow(ports);
        // Closing destroys the window and its copy, so the next open() loads the settings afresh.
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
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

// A row beyond the list is ignored, and the current one is not set again.
void SettingsWindow::followState()
{
    const int row = int(m_ports.navigation.settingsPane());
    if (row != m_list->currentRow() && row < m_list->count())
        m_list->setCurrentRow(row);
}

void SettingsWindow::showPane(const QString &id)
{
    const int at = int(m_ids.indexOf(id));
    if (at >= 0)
        m_list->setCurrentRow(at);
}

// Without a selection the row is -1, for which value() returns an empty string.
QString SettingsWindow::currentPane() const
{
    return m_ids.value(m_list->currentRow());
}

QWidget *SettingsWindow::pane(const QString &id) const
{
    const int at = int(m_ids.indexOf(id));
    return at >= 0 ? m_stack->widget(at) : nullptr;
}

// The folder check comes first, so a refusal leaves both the configuration and the language
// untouched.
bool SettingsWindow::apply()
{
    if (const std::optional<QString> problem = m_copy.folderOutsideVault()) {
        m_problem->setText(*problem);
        m_problem->show();
        showPane(notes);
        return false;
    }
    m_problem->hide();
    CalendarService *service = m_ports.config.calendarService();
    // Without a service or calendar access the list of writable calendars is empty.
    const QList<platform::CalendarInfo> writable = service && m_ports.config.hasCalendarAccess()
        ? CalendarLists::writable(service->store())
        : QList<platform::CalendarInfo>();
    // The copy is applied onto the configuration as it is now, not as it was when the window
    // opened.
    const Config next = m_copy.applied(m_ports.config.config(), writable);
    AppLanguage::apply(m_language);
    m_ports.config.updateConfig(next);
    return true;
}

void SettingsWindow::save()
{
    if (apply())
        accept();
}

// A refused apply() has already shown its reason, so nothing is relaunched. After a failed
// relaunch the settings are nonetheless stored; just the new start is missing.
void SettingsWindow::saveAndRestart()
{
    if (!apply())
        return;
    if (AppLanguage::relaunch())
        return;
    // The window stays open: it says so itself, not only the main window's status line.
    const QString failed = L("Mirvo could not be started again; the language changes at the next start.");
    m_problem->setText(failed);
    m_problem->show();
    m_ports.status.setText(failed);
}

} // namespace mirvo
