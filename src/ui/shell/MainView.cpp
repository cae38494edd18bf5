/*
 * Lays out the window's content as three columns in a splitter and keeps them in step with the
 * window mode, the stored settings and the window's width. The mode buttons write only to the
 * navigation, whose signal leads to followMode, which switches three stacks and ends in
 * applyPanels. Toggles and resizes change m_rules first and then call applyPanels too, so one
 * method turns the rules into visible widgets. The stacks share their page numbers, 0 for notes
 * and 1 for planning, so pages must be added in that order.
 */
#include "ui/shell/MainView.h"

#include "core/appstate/AppState.h"
#include "core/appstate/Navigation.h"
#include "core/appstate/TranscriptionProgress.h"
#include "platform/settings/UserDefaults.h"
#include "recording/models/WhisperModelStore.h"
#include "ui/export/ShareMenu.h"
#include "ui/notepane/DrawingPicker.h"
#include "ui/notepane/EditorFormatBarCompact.h"
#include "ui/notepane/EditorPane.h"
#include "ui/notepane/SearchToolbarItem.h"
#include "ui/planning/mode/PlanningDetail.h"
#include "ui/planning/timeline/PlanningPane.h"
#include "ui/recording/RecordToolbarItem.h"
#include "ui/recording/TranscriptionProgressCard.h"
#include "ui/settings/BlockingQuestion.h"
#include "ui/shell/EditorPortsOf.h"
#include "ui/shell/NoticeBanner.h"
#include "ui/shell/PanePorts.h"
#include "ui/shell/PlanningPortsOf.h"
#include "ui/shell/RecordingPortsOf.h"
#include "ui/shell/SetupProgressCard.h"
#include "ui/shell/TaskPortsOf.h"
#include "ui/shell/ToolButtons.h"
#include "ui/sidebar/FileTreePane.h"
#include "ui/sidebar/SidebarList.h"
#include "ui/style/Brand.h"
#include "ui/support/UpdateBanner.h"
#include "ui/support/UpdateCheck.h"
#include "ui/tasks/NewTaskSheetOpener.h"
#include "ui/tasks/lists/TaskListsView.h"

#include <QHBoxLayout>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace mirvo {

namespace {

// These keys name the panel's settings in the user's defaults; changing one would lose the value
// stored under it.
const QString kVisibleKey = QStringLiteral("inspector.visible");
const QString kWidthKey = QStringLiteral("inspector.width");

// The bar joins the column at the moment of the call, so this must run before the content that
// belongs below it is added.
QHBoxLayout *toolRow(QWidget *column, QVBoxLayout *columnLayout)
{
    auto *bar = new QWidget(column);
    bar->setObjectName(QStringLiteral("columnToolbar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(4);
    columnLayout->addWidget(bar);
    return row;
}

} // namespace

MainView::MainView(AppState &state, QWidget *parent)
    : MainView(state, nullptr, parent)
{ }

MainView::MainView(AppState &state, RecordingServices *recording, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_recording(recording)
{
    setObjectName(QStringLiteral("mainView"));
    auto &defaults = platform::UserDefaults::standard();
    WidthRules::Panels panels;
    // Without a stored choice the panel starts out shown.
    panels.showPlanning = defaults.boolValue(kVisibleKey, true);
    m_rules = WidthRules(panels);
    // A missing width, or one that is not a number, leaves ok false, and the panel starts at 320.
    bool ok = false;
    const double stored = defaults.value(kWidthKey).toDouble(&ok);
    m_inspectorWidth = ok ? int(stored) : 320;

    // The palette passes down to child widgets that don't set their own, so their selections take
    // the brand's blue.
    QPalette p = palette();
    p.setColor(QPalette::Highlight, Brand::blue());
    setPalette(p);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    // A drag stops at a column's minimum width, so columns disappear only through the toggles, the
    // mode and the width rules.
    m_splitter->setChildrenCollapsible(false);
    m_sidebar = buildSidebarColumn();
    m_splitter->addWidget(m_sidebar);
    m_splitter->addWidget(buildDetailColumn());
    m_inspector = buildInspectorColumn();
    m_splitter->addWidget(m_inspector);
    // The middle column alone has a stretch factor, so it takes up the change when the window is
    // resized and the side columns keep their width where they can.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setStretchFactor(2, 0);
    // The splitter fits these numbers to the room it really has; 700 is just the middle column's
    // starting share.
    m_splitter->setSizes({ kSidebarIdeal, 700, m_inspectorWidth });
    layout->addWidget(m_splitter);

    // This signal comes from a moved handle and not from setSizes, so the starting layout is not
    // stored as if the user had chosen it.
    connect(m_splitter, &QSplitter::splitterMoved, this, &MainView::panelResized);
    connect(&m_state.navigation(), &Navigation::editorModeChanged, this, &MainView::followMode);
    // No signal has come yet, so the first mode is applied by hand. All three columns must exist
    // by now, because followMode touches widgets in each of them.
    followMode();
    DrawingPicker::presentOn(drawingPortsOf(m_state), this);
    BlockingQuestion::presentOn(m_state.blockingConsent(), this);
    // The keyboard starts in the sidebar: the way into everything else.
    m_fileTree->list().setFocus();
}

QWidget *MainView::buildSidebarColumn()
{
    auto *column = new QWidget(this);
    column->setObjectName(QStringLiteral("sidebarColumn"));
    column->setMinimumWidth(kSidebarMin);
    column->setMaximumWidth(kSidebarMax);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QHBoxLayout *tools = toolRow(column, layout);
    m_notesButton = toolButton(column, "Notes", "note.text", "Notes");
    m_planningButton = toolButton(column, "Planning", "calendar.day.timeline.left", "Planning");
    for (QToolButton *b : { m_notesButton, m_planningButton }) {
        b->setCheckable(true);
        tools->addWidget(b);
    }
    tools->addStretch(1);
    connect(m_notesButton, &QToolButton::clicked, this,
        [this] { m_state.navigation().setEditorMode(EditorMode::notes); });
    connect(m_planningButton, &QToolButton::clicked, this,
        [this] { m_state.navigation().setEditorMode(EditorMode::planning); });

    m_sidebarStack = new QStackedWidget(column);
    m_fileTree = new FileTreePane(sidebarPortsOf(m_state), column);
    m_sidebarStack->addWidget(m_fileTree);
    auto *lists = new TaskListsView(taskPortsOf(m_state), column);
    lists->setObjectName(QStringLiteral("planningSidebarTaskLists"));
    m_sidebarStack->addWidget(lists);
    // The stack has the column's only stretch factor, so it takes the height that the cards below
    // it don't need.
    layout->addWidget(m_sidebarStack, 1);
    // The foot of the column: the first steps, the transcription, the notice, the update offer.
    layout->addWidget(new SetupProgressCard(m_state, WhisperModelStore::shared(), column));
    layout->addWidget(
        new TranscriptionProgressCard(m_state.transcriptionProgress(), m_state.scheduler(), column));
    layout->addWidget(new NoticeBanner(m_state.navigation(), column));
    layout->addWidget(new UpdateBanner(UpdateCheck::shared(), column));
    return column;
}

QWidget *MainView::buildDetailColumn()
{
    auto *column = new QWidget(this);
    column->setObjectName(QStringLiteral("detailColumn"));
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_detailTools = new QStackedWidget(column);
    auto *notesBar = new QWidget(column);
    auto *notesRow = new QHBoxLayout(notesBar);
    notesRow->setContentsMargins(8, 6, 8, 6);
    m_search = new SearchToolbarItem(m_state.search(), m_state.navigation(), notesBar);
    notesRow->addWidget(m_search);
    // m_recording is passed on as it is, which means null for a view built without a recording
    // road.
    auto *record = new RecordToolbarItem(m_state.recordingSlot(), m_state.note(), m_recording, notesBar);
    QToolButton *share = toolButton(notesBar, "Share", "square.and.arrow.up", "Share note or save as PDF");
    share->setMenu(ShareMenu::toolbarMenu(exportPortsOf(m_state), share));
    // A press opens the menu at once, as the button has no command of its own.
    share->setPopupMode(QToolButton::InstantPopup);
    notesRow->addWidget(record);
    notesRow->addWidget(share);
    // Equal stretches on both sides keep the format bar in the middle of the room between the
    // share button and the panel toggle.
    notesRow->addStretch(1);
    m_formatBar = new EditorFormatBarCompact(m_state.activeEditor(), notesBar);
    notesRow->addWidget(m_formatBar);
    notesRow->addStretch(1);
    m_panelToggle = toolButton(notesBar, "Planning panel", "sidebar.right", "Show/hide the planning panel");
    m_panelToggle->setCheckable(true);
    // The new value comes from m_rules and not from the button, whose checked state has already
    // flipped when the click arrives. applyPanels then sets the button to match the rules.
    connect(m_panelToggle, &QToolButton::clicked, this,
        [this] { setShowPlanning(!m_rules.panels().showPlanning); });
    notesRow->addWidget(m_panelToggle);
    m_detailTools->addWidget(notesBar);

    auto *planningBar = new QWidget(column);
    auto *planningRow = new QHBoxLayout(planningBar);
    planningRow->setContentsMargins(8, 6, 8, 6);
    addTaskButtons(planningBar, planningRow, true);
    m_detailTools->addWidget(planningBar);
    // The tool row never widens the column: its format menus drop their labels when it is narrow.
    m_detailTools->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    layout->addWidget(m_detailTools);

    m_detailStack = new QStackedWidget(column);
    m_editorPane = new EditorPane(notePanePortsOf(m_state, m_recording), column);
    m_detailStack->addWidget(m_editorPane);
    m_detailStack->addWidget(
        new PlanningDetail(planningPortsOf(m_state), PlanningDetail::CalendarTab::week, column));
    layout->addWidget(m_detailStack, 1);
    return column;
}

QWidget *MainView::buildInspectorColumn()
{
    auto *column = new QWidget(this);
    column->setObjectName(QStringLiteral("inspectorColumn"));
    // These limits bound what a drag can give; panelResized still asks the width rules before it
    // stores the result.
    column->setMinimumWidth(WidthRules::kPanelMinWidth);
    column->setMaximumWidth(WidthRules::kPanelMaxWidth);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QHBoxLayout *tools = toolRow(column, layout);
    addTaskButtons(column, tools, false);
    tools->addStretch(1);
    layout->addWidget(new PlanningPane(planningPortsOf(m_state), column), 1);
    return column;
}

// Serves both the panel and planning mode's tool row, so each gets its own set of buttons with the
// same effect. The flag changes just the text and the place of Refresh.
void MainView::addTaskButtons(QWidget *bar, QHBoxLayout *row, bool detailColumn)
{
    QToolButton *inbox = toolButton(bar, "Inbox", "tray", "Inbox");
    QToolButton *today = toolButton(bar, "Today", "sun.max", "Today");
    QToolButton *newTask = toolButton(bar, "New task", "plus", "New task");
    QToolButton *refresh
        = toolButton(bar, "Refresh", "arrow.clockwise", detailColumn ? "Refresh calendar" : "Refresh");
    connect(inbox, &QToolButton::clicked, this, [this] { m_state.navigation().setTaskTab(TaskTab::inbox); });
    connect(today, &QToolButton::clicked, this, [this] { m_state.navigation().setTaskTab(TaskTab::today); });
    connect(refresh, &QToolButton::clicked, this, [this] { m_state.refreshPlanning(); });
    connect(newTask, &QToolButton::clicked, this,
        [this] { NewTaskSheetOpener::open(newTaskPortsOf(m_state), this, {}); });
    for (QToolButton *b : { inbox, today, newTask })
        row->addWidget(b);
    // The detail column's toolbar keeps Refresh apart at its end.
    if (detailColumn)
        row->addStretch(1);
    row->addWidget(refresh);
}

void MainView::followMode()
{
    // A mode other than notes is treated as planning throughout this method.
    const bool notes = m_state.navigation().editorMode() == EditorMode::notes;
    m_notesButton->setChecked(notes);
    m_planningButton->setChecked(!notes);
    m_sidebarStack->setCurrentIndex(notes ? 0 : 1);
    m_detailStack->setCurrentIndex(notes ? 0 : 1);
    m_detailTools->setCurrentIndex(notes ? 0 : 1);
    // The panel's visibility depends on the mode as well as on the rules, so it has to be worked
    // out again after each switch.
    applyPanels();
}

QLineEdit &MainView::searchField()
{
    return m_search->field();
}

bool MainView::planningPanelShown() const
{
    // isHidden looks at the widget's own flag and not at its parents, so the answer also holds
    // before the window is shown, when isVisible would be false.
    return !m_inspector->isHidden();
}

bool MainView::sidebarShown() const
{
    return !m_sidebar->isHidden();
}

void MainView::applyPanels()
{
    // Planning mode has no panel; the stored choice applies again back in notes mode.
    const bool notes = m_state.navigation().editorMode() == EditorMode::notes;
    m_inspector->setVisible(notes && m_rules.panels().showPlanning);
    // The toggle shows the choice and not the panel's present visibility, so the two differ in
    // planning mode.
    m_panelToggle->setChecked(m_rules.panels().showPlanning);
    const bool sidebar = !m_rules.panels().sidebarCollapsed;
    // Hidden and wanted are opposites when nothing is to be done, so equal values mean a change is
    // due: hidden but wanted, or shown but not wanted. This keeps the navigation and the feedback
    // check from being called again when just the mode or the panel changed.
    if (m_sidebar->isHidden() == sidebar) {
        m_sidebar->setVisible(sidebar);
        m_state.navigation().setSidebarVisible(sidebar);
        m_state.pruefeFeedbackMoment();
    }
}

void MainView::setShowPlanning(bool show)
{
    m_rules.setShowPlanning(show);
    platform::UserDefaults::standard().setValue(kVisibleKey, show);
    applyPanels();
}

void MainView::toggleSidebar()
{
    // Unlike the panel's choice, this one is not written to the settings, so a new view starts
    // from the default of the rules.
    m_rules.setSidebarCollapsed(!m_rules.panels().sidebarCollapsed);
    applyPanels();
}

void MainView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Read before widthChanged, which can alter the rules. Comparing the two values keeps a resize
    // that moved only the sidebar from writing the panel's setting.
    const bool wasShowing = m_rules.panels().showPlanning;
    if (m_rules.widthChanged(width())) {
        if (wasShowing != m_rules.panels().showPlanning)
            platform::UserDefaults::standard().setValue(kVisibleKey, m_rules.panels().showPlanning);
        applyPanels();
    }
}

void MainView::panelResized()
{
    // A drag of the sidebar's handle lands here too, also while the panel is hidden and its width
    // says nothing about the user's choice.
    if (m_inspector->isHidden())
        return;
    const int width = m_inspector->width();
    // The signal repeats during a drag, so an unchanged width is dropped before it costs a write.
    // A width the rules refuse leaves both the member and the setting at the last accepted value.
    if (width != m_inspectorWidth && WidthRules::keepsPanelWidth(width)) {
        m_inspectorWidth = width;
        platform::UserDefaults::standard().setValue(kWidthKey, double(width));
    }
}

} // namespace mirvo
