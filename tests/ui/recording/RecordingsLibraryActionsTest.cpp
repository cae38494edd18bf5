// The library's footer and trash texts over made-up items, and its actions over a real vault:
// which buttons the selection offers, transcribing, moving to the desktop trash and its failures.
#include "LibraryRig.h"

#include "core/appstate/OpenNote.h"
#include "core/appstate/RecordingSlot.h"
#include "core/appstate/StatusModel.h"
#include "ui/kit/QuietButton.h"
#include "ui/recording/RecordingsLibrary.h"
#include "ui/shell/RecordingPortsOf.h"

#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

using namespace mirvo;
using mirvo::test::LibraryRig;

namespace {

// The items share one path and have no files behind them, which is enough for texts made from the
// count, the sizes, the statuses and the file name. Even an orphan made here carries a note.
RecordingItem madeUp(RecordingStatus status, qint64 bytes)
{
    RecordingItem item;
    item.url = QStringLiteral("/v/A.m4a");
    item.note = QStringLiteral("/v/A.md");
    item.bytes = bytes;
    item.status = status;
    return item;
}

// The items listed and the exact footer expected for them, with the text as UTF-8 because of the
// middle dots.
struct FooterCase
{
    const char *name;
    QList<RecordingItem> items;
    const char *text;
};

class FooterTextTest : public ::testing::TestWithParam<FooterCase>
{
};

TEST_P(FooterTextTest, CountSizeOfAllAndThePending)
{
    // The expected texts hold a decimal point and English words, so both the locale and the
    // language are fixed first instead of taken from the machine.
    test::ScopedLocale english("en_US.UTF-8");
    Localization::setActiveLanguage(QStringLiteral("en"));
    EXPECT_EQ(RecordingsLibrary::footerText(GetParam().items), QString::fromUtf8(GetParam().text));
}

using S = RecordingStatus;
// Sizes add up over all statuses and use decimal units: 1,000,000 + 1,000,000 + 500,000 bytes
// gives "2.5 MB", of which two items are pending. An orphan counts as a recording but not as
// pending, and with nothing pending the last part is dropped.
INSTANTIATE_TEST_SUITE_P(Rows, FooterTextTest,
    ::testing::Values(FooterCase { "None", {}, "0 recordings · 0 bytes" },
        FooterCase {
            "OnePending", { madeUp(S::pending, 1200) }, "1 recording · 1.2 kB · 1 not yet transcribed" },
        FooterCase { "SeveralSomePending",
            { madeUp(S::pending, 1'000'000), madeUp(S::transcribed, 1'000'000), madeUp(S::pending, 500'000) },
            "3 recordings · 2.5 MB · 2 not yet transcribed" },
        FooterCase { "NonePending", { madeUp(S::transcribed, 999), madeUp(S::orphan, 0) },
            "2 recordings · 999 bytes" }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(RecordingsLibraryTexts, TrashQuestionNamesOneFileOrCountsSeveral)
{
    Localization::setActiveLanguage(QStringLiteral("en"));
    RecordingItem one = madeUp(S::pending, 1);
    EXPECT_EQ(RecordingsLibrary::trashQuestion({ one }), "Move \"A.m4a\" to the Trash?");
    // The same item three times still reads as 3: the question counts entries and does not look
    // for duplicates.
    EXPECT_EQ(RecordingsLibrary::trashQuestion({ one, one, one }), "Move 3 recordings to the Trash?");
}

TEST(RecordingsLibraryView, WithoutRecordingsTheEmptyStateAndOnlyADisabledPlay)
{
    test::ScopedLocale english("en_US.UTF-8");
    test::UiRig rig;
    // This rig, unlike LibraryRig, starts with no recordings, and so the list stays empty after
    // the reload.
    RecordingsLibraryView view(recordingPortsOf(rig.start(), nullptr), false);
    view.reload();
    EXPECT_TRUE(view.emptyStateShown());
    EXPECT_EQ(view.footerText(), "0 recordings · 0 bytes");
    EXPECT_EQ(view.prominentButton(), &view.playButton());
    EXPECT_FALSE(view.playButton().isEnabled());
    // The view is not shown in these tests, so isVisible() would be false for each button.
    // isHidden() tells which ones were hidden on purpose.
    EXPECT_TRUE(view.transcribeButton().isHidden());
    EXPECT_TRUE(view.goToNoteButton().isHidden());
    EXPECT_TRUE(view.trashButton().isHidden());
}

// `selected` holds file names of the three recordings in LibraryRig: Meeting.m4a is pending,
// Call.m4a is transcribed and Lost.m4a has no note.
struct ButtonsCase
{
    const char *name;
    QStringList selected;
    bool recording; // a recording runs meanwhile
    const char *prominent; // "play", "transcribe" or "note"
    bool secondPlay; // "Play" beside the prominent button
};

class ActionButtonsTest : public ::testing::TestWithParam<ButtonsCase>
{
};

TEST_P(ActionButtonsTest, TheSelectionDecidesTheMainAction)
{
    LibraryRig rig;
    AppState &state = rig.start();
    // Only the state is told of a recording; no recorder runs. It belongs to Call.md while the row
    // selects Meeting.m4a, so a recording for another note is enough to hold back transcribing.
    if (GetParam().recording)
        state.recordingSlot().setRecording(
            rig.vault + QStringLiteral("/Call.md"), QDateTime::currentDateTime());
    RecordingsLibraryView view(recordingPortsOf(state, nullptr), false);
    view.reload();
    // The rows rely on exactly these three recordings, so a changed fixture stops the test here
    // and not in a confusing check below.
    ASSERT_EQ(view.items().size(), 3);
    LibraryRig::select(view, GetParam().selected);

    const QString prominent = QString::fromUtf8(GetParam().prominent);
    QPushButton *expected = prominent == "play" ? &view.playButton()
        : prominent == "transcribe"             ? &view.transcribeButton()
                                                : &view.goToNoteButton();
    EXPECT_EQ(view.prominentButton(), expected);
    EXPECT_EQ(!view.transcribeButton().isHidden(), prominent == "transcribe");
    EXPECT_EQ(!view.goToNoteButton().isHidden(), prominent == "note");
    EXPECT_TRUE(view.playButton().isEnabled());
    // The second Play is the play button showing while another button is the prominent one. When
    // Play itself is prominent, the expected value is false.
    EXPECT_EQ(!view.playButton().isHidden() && expected != &view.playButton(), GetParam().secondPlay);
    EXPECT_FALSE(view.trashButton().isHidden());

    // The context menu of the selection offers the same: "Transcribe now" only when the footer does.
    QMenu *menu = view.contextMenuForRow(LibraryRig::rowOf(view, GetParam().selected.first()));
    ASSERT_NE(menu, nullptr);
    // Gathering just the enabled entries treats a greyed-out action and an absent one alike.
    QStringList enabled;
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator() && action->isEnabled())
            enabled.append(action->text());
    }
    EXPECT_EQ(enabled.contains("Transcribe now"), prominent == "transcribe");
    // The menu is wider than the footer here: for the pending Meeting.m4a it offers "Go to note"
    // although the footer hides that button. Two selected files switch it off, even when one of
    // them has a note.
    EXPECT_EQ(enabled.contains("Go to note"),
        GetParam().selected.size() == 1 && GetParam().selected.first() != "Lost.m4a");
    delete menu;
}

INSTANTIATE_TEST_SUITE_P(Rows, ActionButtonsTest,
    ::testing::Values(ButtonsCase { "PendingWithNote", { "Meeting.m4a" }, false, "transcribe", true },
        ButtonsCase { "Transcribed", { "Call.m4a" }, false, "note", true },
        ButtonsCase { "OrphanAmongOthers", { "Meeting.m4a", "Lost.m4a" }, false, "play", false },
        ButtonsCase { "Orphan", { "Lost.m4a" }, false, "play", false },
        ButtonsCase { "PendingWhileRecording", { "Meeting.m4a" }, true, "note", true }),
    [](const auto &row) { return std::string(row.param.name); });

// Puts a transcriber in place of the window's for one test, and records what it was asked.
struct TranscriberStandIn
{
    // The audio path and the note path of each request, in the order they came.
    QList<QPair<QString, QString>> calls;
    // A value means that a run was started, std::nullopt that it could not start. The number
    // itself is not checked.
    std::optional<quint64> answer = 7;
    RecordingsLibrary::Transcriber previous;

    TranscriberStandIn()
    {
        // The callback holds a pointer to this object, so the object has to stay where it is while
        // installed. The transcriber it replaces is kept for the destructor.
        previous = RecordingsLibrary::setTranscriber([this](const QString &audio, const QString &note) {
            calls.append({ audio, note });
            return answer;
        });
    }
    // The transcriber is set on the class and not on one view, so without this later tests would
    // call into a destroyed object.
    ~TranscriberStandIn() { RecordingsLibrary::setTranscriber(previous); }
};

TEST(RecordingsLibraryView, TranscribingTwoStartsTheFirstAndSaysTheOthersWait)
{
    LibraryRig rig;
    rig.put("Standup.md", "# Standup\n");
    // The third pair of note and audio is made before the reload, so that two pending recordings
    // with notes can be selected together.
    const QString standup = rig.tone("Standup.m4a");
    AppState &state = rig.start();
    RecordingsLibraryView view(recordingPortsOf(state, nullptr), false);
    view.reload();
    LibraryRig::select(view, { "Standup.m4a", "Meeting.m4a" });
    TranscriberStandIn transcriber;

    ASSERT_FALSE(view.transcribeButton().isHidden());
    view.transcribeButton().click();
    // Which of the two comes first is the view's decision, not the order given to select(), so the
    // expected paths are taken from the view.
    const RecordingItem first = view.selected().first();
    // Two are selected but one request goes out: the second is left to the user and not queued.
    ASSERT_EQ(transcriber.calls.size(), 1);
    EXPECT_EQ(transcriber.calls.first().first, first.url);
    EXPECT_EQ(transcriber.calls.first().second, *first.note);
    EXPECT_EQ(state.status().text(),
        QStringLiteral("Transcription started: %1 — do the others one at a time.")
            .arg(QFileInfo(first.url).fileName()));
    // The list is not read again: the row keeps its status until the next reload.
    EXPECT_EQ(view.items().at(LibraryRig::rowOf(view, QFileInfo(first.url).fileName())).status, S::pending);

    // A run that could not start leaves the reason on the status line.
    transcriber.answer = std::nullopt;
    // The text is set by hand in the place of a failing transcriber's message. The view must not
    // write "Transcription started" over it when the answer is empty.
    state.status().setText("The transcription helper is missing.");
    view.transcribeButton().click();
    EXPECT_EQ(state.status().text(), "The transcription helper is missing.");
}

TEST(RecordingsLibraryView, TrashMovesToTheDesktopTrashAndUnlinksOnlyTheTranscribed)
{
    LibraryRig rig;
    AppState &state = rig.start();
    RecordingsLibraryView view(recordingPortsOf(state, nullptr), false);
    view.reload();
    // Kept from before the move, to show that the pending recording's note stays the same byte for
    // byte.
    const QByteArray meetingNote = test::readFile(rig.vault + "/Meeting.md");
    LibraryRig::select(view, { "Call.m4a", "Meeting.m4a" });

    view.trashButton().click();
    // The question does not block: click() has returned while the box still stands, and the files
    // are moved from its button.
    QMessageBox *question = view.trashConfirmation();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->text(), "Move 2 recordings to the Trash?");
    QAbstractButton *move = nullptr;
    for (QAbstractButton *button : question->buttons()) {
        // The button is picked by its role, so the test does not depend on its label.
        if (question->buttonRole(button) == QMessageBox::DestructiveRole)
            move = button;
    }
    ASSERT_NE(move, nullptr);
    move->click();

    // The checks follow the click directly, so the move, the change to the note and the new list
    // must be finished when it returns.
    EXPECT_FALSE(QFile::exists(rig.call));
    EXPECT_FALSE(QFile::exists(rig.meeting));
    EXPECT_TRUE(QFile::exists(LibraryRig::trashFolder() + "/Call.m4a"));
    EXPECT_TRUE(QFile::exists(LibraryRig::trashFolder() + "/Meeting.m4a"));
    // The transcribed note has no link to the audio any more, but the line with the time, the text
    // and the closing marker stay.
    EXPECT_EQ(test::readFile(rig.vault + "/Call.md"),
        "# Call\n\n## Transcript\n\n_Recorded 10:00 · 0:01_\n\nHello.\n<!-- /transkript -->\n");
    EXPECT_EQ(test::readFile(rig.vault + "/Meeting.md"), meetingNote);
    EXPECT_EQ(state.status().text(), "2 recordings moved to the Trash.");
    // Three recordings less the two moved leave Lost.m4a, and the selection does not slide on to
    // it.
    ASSERT_EQ(view.items().size(), 1);
    EXPECT_TRUE(view.selected().isEmpty());
}

TEST(RecordingsLibraryView, AFileThatCannotBeMovedIsNamedAndTheOthersGo)
{
    LibraryRig rig;
    AppState &state = rig.start();
    RecordingsLibraryView view(recordingPortsOf(state, nullptr), false);
    view.reload();
    LibraryRig::select(view, { "Call.m4a", "Meeting.m4a", "Lost.m4a" });
    // Gone behind the list's back: the trash cannot take it.
    ASSERT_TRUE(QFile::remove(rig.lost));
    view.confirmTrash();
    ASSERT_NE(view.trashConfirmation(), nullptr);
    for (QAbstractButton *button : view.trashConfirmation()->buttons()) {
        if (view.trashConfirmation()->buttonRole(button) == QMessageBox::DestructiveRole) {
            button->click();
            // The loop asks the view for its question again on each turn, and the click has just
            // answered it, so the loop must end here.
            break;
        }
    }
    // Three were selected and one failed, which makes 2. The failure does not stop the others or
    // undo them.
    EXPECT_EQ(state.status().text(), "2 deleted, failed: Lost.m4a");
    // The failed row goes as well, since its file no longer exists when the list is renewed.
    EXPECT_TRUE(view.items().isEmpty());
}

TEST(RecordingsLibraryView, TheMenuOfARowOutsideTheSelectionActsOnThatRowAlone)
{
    LibraryRig rig;
    RecordingsLibraryView view(recordingPortsOf(rig.start(), nullptr), false);
    view.reload();
    LibraryRig::select(view, { "Call.m4a", "Meeting.m4a" });
    // The row lies outside the two selected ones, so the menu must not carry their files into the
    // trash.
    QMenu *menu = view.contextMenuForRow(LibraryRig::rowOf(view, "Lost.m4a"));
    ASSERT_NE(menu, nullptr);
    QAction *trash = nullptr;
    for (QAction *action : menu->actions()) {
        if (action->text() == "Move to Trash")
            trash = action;
    }
    ASSERT_NE(trash, nullptr);
    trash->trigger();
    // The menu's action has replaced the selection with its own row, and the question names that
    // file instead of counting the earlier two.
    ASSERT_EQ(view.selected().size(), 1);
    EXPECT_EQ(QFileInfo(view.selected().first().url).fileName(), "Lost.m4a");
    ASSERT_NE(view.trashConfirmation(), nullptr);
    EXPECT_EQ(view.trashConfirmation()->text(), "Move \"Lost.m4a\" to the Trash?");
    // Cancelling leaves the file where it is.
    for (QAbstractButton *button : view.trashConfirmation()->buttons()) {
        if (view.trashConfirmation()->buttonRole(button) == QMessageBox::RejectRole)
            button->click();
    }
    EXPECT_TRUE(QFile::exists(rig.lost));
    delete menu;
}

TEST(RecordingsLibraryView, GoToNoteOpensTheNote)
{
    LibraryRig rig;
    AppState &state = rig.start();
    RecordingsLibraryView view(recordingPortsOf(state, nullptr), false);
    view.reload();
    LibraryRig::select(view, { "Call.m4a" });
    view.goToNoteButton().click();
    // There is no waiting: the note has to be open when click() returns. The assertion also guards
    // the dereference below.
    ASSERT_TRUE(state.note().openedFile().has_value());
    EXPECT_EQ(QFileInfo(*state.note().openedFile()).fileName(), "Call.md");
}

} // namespace
