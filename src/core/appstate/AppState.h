#pragma once

#include "core/appstate/BlockKind.h"
#include "core/appstate/ConfigPort.h"
#include "core/appstate/EditorView.h"
#include "core/appstate/ExternalChanges.h"
#include "core/appstate/PlanningRefresh.h"
#include "core/config/Config.h"
#include "core/tasks/VaultTask.h"
#include "core/work/Scheduler.h"
#include "platform/calendarstore/CalendarEvent.h"
#include "platform/calendarstore/CalendarInfo.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace mirvo {

class ArchiveTrash;
class RecordingSlot;
class BlockEdits;
class BlockingConsent;
class CalendarPull;
class TaskCapture;
class TaskLineEdits;
class MeetingNotes;
class TaskNotes;
class TaskNoteConversion;
class TimeBlocking;
class CalendarService;
class CalendarSource;
class DayChange;
class DayEvents;
class FeedbackMoment;
class FileOperations;
class FrontmatterEdits;
class ItemIcons;
class IndexResults;
class LaneStyles;
class RecurringBlocks;
class MidnightTimer;
class Navigation;
class NoteLists;
class OpenNote;
class StateContext;
class StatusModel;
class TaskModel;
class TimelineModel;
class TranscriptionProgress;
class Vault;
class VaultRuntimes;
class VaultList;
class VaultSearch;
class VaultWatcher;
class WatcherPause;
struct FileNode;

// The window app's one state object. It owns the models the views observe and
// hands every piece of work to a part of its own (open note and saving,
// planning refresh, vault trees, external changes, day change); the parts are
// reachable for the views and for the subsystems that add operations. The
// parts see the shared services through a StateContext and their siblings
// through references given when they are built, never through this object.
// Everything runs on the main thread; the index is built on its own serial
// worker.
class AppState : public ConfigPort
{
    Q_OBJECT
public:
    struct Options
    {
        // The clock and timers; the real ones when absent.
        std::shared_ptr<Scheduler> scheduler;
        // Watch the first vault for changes by other programs.
        bool watchVault = true;
        // Made once at the end of construction (the crash-report offer of the
        // support tools).
        std::function<void(AppState &)> offerCrashReport;
    };

    // Hooks through which later subsystems plug their work into the lifecycle.
    struct Hooks
    {
        // Pulls calendar changes into task lines (after another program changed the store).
        std::function<void()> syncCalendarToVault;
        // Automatic time blocking after the refresh that follows a typing pause, and once the
        // blocking may write (at the start, or after the question about the tasks already there).
        std::function<void()> autoBlockScheduledTasks;
        // Moves a note to the vault trash.
        std::function<void(const QString &path)> trashFile;
        // Checked after every index publication: the feedback prompt's moment unless replaced.
        std::function<void()> afterIndexPublish;
    };

    static constexpr qint64 kEventRefreshMs = 300'000;
    static constexpr qint64 kCalendarSyncDelayMs = 500;

    AppState(const Config &config, CalendarSource &calendar);
    AppState(const Config &config, CalendarSource &calendar, Options options);
    ~AppState() override;
    // Empty hooks take the state's own parts (the calendar pull, the automatic blocking, the vault
    // trash, the feedback moment).
    void setHooks(Hooks hooks);
    const Hooks &hooks() const { return m_hooks; }

    // Configuration and calendar.
    const Config &config() const override { return m_config; }
    // Stores the configuration and sets the Git auto-commit switch from it.
    void setConfig(const Config &config) override;
    // Stores, saves (a failed save is ignored) and applies a changed configuration: target
    // calendar, vault runtimes, watcher, trees and a full planning refresh.
    void updateConfig(const Config &config) override;
    CalendarSource &calendar() { return m_calendar; }
    // The calendar service behind the source; none with a stand-in source.
    CalendarService *calendarService() override;
    const std::optional<QString> &targetCalendarIdentifier() const override
    {
        return m_targetCalendarIdentifier;
    }
    void setTargetCalendarIdentifier(const std::optional<QString> &id);
    bool hasCalendarAccess() const override { return m_hasCalendarAccess; }
    // Whether the calendar store can be read and written right now: a store without access answers
    // every look-up with nothing, which must never count as "the event was deleted".
    bool calendarUsable();
    void setHasCalendarAccess(bool granted);
    // Whether time blocks can be drawn: the store can be reached and a target calendar is chosen.
    // Both changes are announced (calendarAccessChanged, targetCalendarChanged).
    bool calendarReady() const override
    {
        return m_hasCalendarAccess && m_targetCalendarIdentifier.has_value();
    }
    // Looks at the calendar store again; there is no prompt, access means its folder can be reached
    // (see CalendarStore::access). The answer comes later on the main thread, and not at all when the
    // state is gone by then. When granted, the configured target calendar is resolved again (a store
    // that was only unmounted keeps its target) and a full planning refresh runs.
    void requestCalendarAccess(std::function<void(bool granted)> completion) override;
    // Makes the calendar the target for time blocks: identifier and title into the configuration
    // (applied and saved through updateConfig), and says so in the status line.
    void setTargetCalendar(const platform::CalendarInfo &calendar) override;

    // Owned models and parts.
    Scheduler &scheduler() { return *m_scheduler; }
    StatusModel &status() { return *m_status; }
    Navigation &navigation() { return *m_navigation; }
    TaskModel &tasks() { return *m_tasks; }
    IndexResults &index() { return *m_index; }
    TimelineModel &timeline() { return *m_timeline; }
    RecordingSlot &recordingSlot() { return *m_recorder; }
    TranscriptionProgress &transcriptionProgress() { return *m_transcription; }
    VaultRuntimes &vaults() { return *m_vaults; }
    OpenNote &note() { return *m_note; }
    PlanningRefresh &planning() { return *m_planning; }
    WatcherPause &watcherPause() { return *m_pause; }
    ActiveEditor &activeEditor() { return m_activeEditor; }
    // Tasks: capture, line edits, task notes; the calendar side: blocking, block edits, the pull.
    TaskCapture &capture() { return *m_capture; }
    TaskLineEdits &taskEdits() { return *m_taskEdits; }
    TaskNotes &taskNotes() { return *m_taskNotes; }
    TaskNoteConversion &taskNoteConversion() { return *m_taskNoteConversion; }
    MeetingNotes &meetingNotes() { return *m_meetingNotes; }
    TimeBlocking &timeBlocking() { return *m_timeBlocking; }
    // Whether the automatic blocking may write the tasks already in the vaults; its question.
    BlockingConsent &blockingConsent() { return *m_consent; }
    BlockEdits &blockEdits() { return *m_blockEdits; }
    CalendarPull &calendarPull() { return *m_calendarPull; }
    // Repeating time blocks from the new-task sheet; the lane titles and colours.
    RecurringBlocks &recurringBlocks() { return *m_recurringBlocks; }
    LaneStyles &laneStyles() { return *m_laneStyles; }
    // Vault search, vault list, file operations, frontmatter edits, archive and trash, note lists.
    FileOperations &files() { return *m_files; }
    ArchiveTrash &archive() { return *m_archive; }
    VaultSearch &search() { return *m_search; }
    VaultList &vaultList() { return *m_vaultList; }
    FrontmatterEdits &frontmatter() { return *m_frontmatter; }
    ItemIcons &itemIcons() { return *m_itemIcons; }
    NoteLists &noteLists() { return *m_noteLists; }
    // The shared services every part is built over; for parts that live outside the core (the
    // window's recording road).
    StateContext &context() { return *m_context; }
    QDate knownDay() const;

    // How the planning views colour an event (BlockColors): its kind, and its colour as six
    // upper-case hex digits, from the configuration as it is at the call.
    BlockKind blockKind(
        const platform::CalendarEvent &event, const std::optional<VaultTask> &linkedTask) const override;
    QString blockColor(
        const platform::CalendarEvent &event, const std::optional<VaultTask> &linkedTask) const override;

    // The note a running recording writes into; none while none runs.
    const std::optional<QString> &recordingNote() const;
    // Creates or opens the event's meeting note (MeetingNotes), then starts recording into it; the
    // outcome is reported in the status line.
    void createMeetingNoteAndRecord(
        const platform::CalendarEvent &event, const std::optional<QString> &templatePath = std::nullopt);

    // The primary vault and its tree.
    Vault vault() const;
    QList<FileNode> rootChildren() const;
    // A Markdown note (".md") inside one of the open vaults, symbolic links resolved: what a path
    // from outside (a dropped token, a sheet's target) must be before anything writes to it.
    bool isVaultNote(const QString &path) const;

    void reloadTree();
    void refreshPlanning(
        PlanningRefresh::Completion then = {}, PlanningRefresh::Files changedFiles = std::nullopt);
    void refreshEvents();
    void handleExternalChange(const QList<FileChange> &changes);
    // Midnight passed or the machine woke: moves the timeline along when the day
    // changed.
    void handleDayChange();
    // Another program changed the calendar store: pulls its changes into the lines after a
    // short pause that gathers a burst.
    void scheduleCalendarSync();
    // Switches live rendering of the editor and stores the choice.
    void toggleLiveRender();
    // Watches the first vault (again), or nothing when there is none.
    void installWatcher();
    // Writes the open note's edits before the program ends. When that fails, the text is kept in
    // the recovery folder beside the configuration and reported at the next start; false when even
    // that failed.
    bool saveBeforeQuit();
    // At a good moment for the feedback prompt, shows its notice a minute later if the moment
    // still fits then (FeedbackMoment). Index publications and sidebar changes call it.
    void pruefeFeedbackMoment();
    // Whether the moment fits right now, without scheduling anything.
    bool feedbackMomentPasst() const;

private:
    void writeInitialVaultList(const QList<VaultConfig> &resolved);
    // Tells of note texts that an earlier run kept because it could not save them when it quit.
    void reportRecoveredNotes();
    void saveConfigQuietly();

    Config m_config;
    CalendarSource &m_calendar;
    Options m_options;
    Hooks m_hooks;
    std::shared_ptr<Scheduler> m_scheduler;
    std::optional<QString> m_targetCalendarIdentifier;
    bool m_hasCalendarAccess = false;
    ActiveEditor m_activeEditor;

    std::unique_ptr<StatusModel> m_status;
    std::unique_ptr<Navigation> m_navigation;
    std::unique_ptr<TaskModel> m_tasks;
    std::unique_ptr<IndexResults> m_index;
    std::unique_ptr<TimelineModel> m_timeline;
    std::unique_ptr<RecordingSlot> m_recorder;
    std::unique_ptr<TranscriptionProgress> m_transcription;
    std::unique_ptr<WatcherPause> m_pause;
    std::unique_ptr<VaultRuntimes> m_vaults;
    std::unique_ptr<OpenNote> m_note;
    std::unique_ptr<PlanningRefresh> m_planning;
    std::unique_ptr<DayEvents> m_dayEvents;
    std::unique_ptr<ExternalChanges> m_external;
    std::unique_ptr<DayChange> m_dayChange;
    std::unique_ptr<FeedbackMoment> m_feedback;
    // Declared before the parts that hold it, so that it outlives them.
    std::unique_ptr<StateContext> m_context;
    std::unique_ptr<TaskNotes> m_taskNotes;
    std::unique_ptr<MeetingNotes> m_meetingNotes;
    std::unique_ptr<TaskLineEdits> m_taskEdits;
    std::unique_ptr<TaskNoteConversion> m_taskNoteConversion;
    std::unique_ptr<CalendarPull> m_calendarPull;
    std::unique_ptr<BlockEdits> m_blockEdits;
    std::unique_ptr<BlockingConsent> m_consent;
    std::unique_ptr<TimeBlocking> m_timeBlocking;
    std::unique_ptr<TaskCapture> m_capture;
    std::unique_ptr<RecurringBlocks> m_recurringBlocks;
    std::unique_ptr<LaneStyles> m_laneStyles;
    std::unique_ptr<MidnightTimer> m_midnight;
    std::unique_ptr<VaultWatcher> m_watcher;
    std::unique_ptr<FileOperations> m_files;
    std::unique_ptr<ArchiveTrash> m_archive;
    std::unique_ptr<VaultSearch> m_search;
    std::unique_ptr<VaultList> m_vaultList;
    std::unique_ptr<FrontmatterEdits> m_frontmatter;
    std::unique_ptr<ItemIcons> m_itemIcons;
    std::unique_ptr<NoteLists> m_noteLists;
    WorkItem m_eventTimer;
    WorkItem m_calendarSyncWork;
};

} // namespace mirvo
