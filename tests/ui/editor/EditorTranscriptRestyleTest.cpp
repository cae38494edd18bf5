// An edit inside or at the edges of a transcript restyles only the lines it can change: what the
// view shows afterwards is what restyling the whole note shows, line by line.
#include "EditorRig.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

using namespace mirvo;
using mirvo::test::EditorRig;

namespace {

// Two transcripts; the first ends with two blank lines, the second with its end marker, the third
// heading starts a folded one at the end.
const char *const kNote = "Intro line\n"
                          "\n"
                          "Plain line above.\n"
                          "## Transkript\n"
                          "Speaker 1: Hello.\n"
                          "Speaker 2: How are you?\n"
                          "Speaker 1: Fine.\n"
                          "Speaker 2: Bye.\n"
                          "\n"
                          "\n"
                          "Between the transcripts.\n"
                          "# Transcript\n"
                          "Speaker 3: Second one.\n"
                          "Speaker 4: Ends with a marker.\n"
                          "<!-- /transkript -->\n"
                          "After the second.\n"
                          "## Transkript\n"
                          "Speaker 5: Folded.\n"
                          "\n"
                          "\n"
                          "The end.";

// What a line shows: its text, block format, box, visibility and every character's format.
struct LineLook
{
    QString text;
    bool visible = true;
    QTextBlockFormat block;
    bool transcript = false;
    bool folded = false;
    // One entry for each character and one for the place behind the last, so even a blank line has
    // something to compare.
    QList<std::optional<QTextCharFormat>> chars;

    // Compares member by member, so a field added here is compared at once; difference() needs its
    // own branch for it, or a mismatch there is reported as text.
    bool operator==(const LineLook &) const = default;
};

// Walks every block, hidden ones too, so an index in the result is the line's number in the note
// and two results can be compared index by index.
QList<LineLook> looks(EditorRig &rig)
{
    QList<LineLook> out;
    for (QTextBlock b = rig.doc().begin(); b.isValid(); b = b.next()) {
        LineLook l;
        l.text = b.text();
        l.visible = b.isVisible();
        l.block = b.blockFormat();
        if (const BlockDecor *d = EditorRig::decor(b)) {
            l.transcript = d->transcript;
            l.folded = d->folded;
        }
        // The block's length counts its separator: a line "abc" has length 4 and i runs from 0 to
        // 3, where 3 is the separator's place.
        for (int i = 0; i <= b.length() - 1; ++i)
            l.chars.append(EditorRig::formatAt(b, i));
        out.append(l);
    }
    return out;
}

// The first part of a line look that differs, for the failure message.
std::string difference(const LineLook &a, const LineLook &b)
{
    if (a.visible != b.visible)
        return "visibility";
    if (a.block != b.block)
        return "block format";
    if (a.transcript != b.transcript)
        return "transcript box";
    if (a.folded != b.folded)
        return "folding";
    // Stops at the shorter list, because lines of different length have lists of different sizes;
    // such a pair gets the last answer unless a shared character already differs.
    for (qsizetype i = 0; i < std::min(a.chars.size(), b.chars.size()); ++i)
        if (a.chars[i] != b.chars[i])
            return "character format at " + std::to_string(i);
    return "text";
}

// Puts the caret before or behind the first place where the text occurs. The text must be ASCII,
// as qstrlen counts bytes while positions count UTF-16 units. A failed ASSERT leaves only this
// helper, which has to return void for it.
void moveTo(EditorRig &rig, const char *line, bool toEnd)
{
    const qsizetype at = rig.view.normalizedText().indexOf(QString::fromUtf8(line));
    ASSERT_GE(at, 0) << line;
    rig.caretAt(toEnd ? at + qsizetype(qstrlen(line)) : at);
}

// Selects the line together with its line end, so one Backspace removes it without leaving a blank
// line. The line end is part of the search, so a match has to reach the end of its line.
void selectLine(EditorRig &rig, const char *line)
{
    const qsizetype at = rig.view.normalizedText().indexOf(QString::fromUtf8(line) + u'\n');
    ASSERT_GE(at, 0) << line;
    QTextCursor c(&rig.doc());
    c.setPosition(int(at));
    c.setPosition(int(at + qstrlen(line) + 1), QTextCursor::KeepAnchor);
    rig.view.setTextCursor(c);
}

// Goes through the real clipboard and puts back the text that was on it; other kinds of content
// are not kept.
void paste(EditorRig &rig, const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    const QString kept = clipboard->text();
    clipboard->setText(text);
    rig.view.paste();
    clipboard->setText(kept);
}

struct EditRow
{
    const char *name;
    void (*edit)(EditorRig &rig);
};

// GoogleTest finds this through the argument's namespace, so a failing row shows its name instead
// of raw bytes.
void PrintTo(const EditRow &row, std::ostream *os)
{
    *os << row.name;
}

class TranscriptEdit : public ::testing::TestWithParam<EditRow>
{
};

TEST_P(TranscriptEdit, LeavesTheLinesAsAWholeRestyleDoes)
{
    EditorRig rig;
    rig.load(QString::fromUtf8(kNote));
    rig.view.show();
    // Opens the first two transcripts, counted from zero, and leaves the third folded, so the rows
    // run with both kinds in the note.
    rig.view.setExpandedTranscripts({ 0, 1 });
    // Lets work queued by loading and showing finish, so it is not mixed up with what the edit
    // causes.
    QCoreApplication::processEvents();

    GetParam().edit(rig);
    QCoreApplication::processEvents();
    const int caret = rig.view.textCursor().position();
    // Read before the whole restyle below, which would overwrite what the edit left behind.
    const QList<LineLook> incremental = looks(rig);

    rig.view.reapplyStyling(false);
    ASSERT_EQ(rig.view.textCursor().position(), caret) << "the caret stays for the comparison";
    const QList<LineLook> whole = looks(rig);
    ASSERT_EQ(incremental.size(), whole.size());
    for (qsizetype i = 0; i < whole.size(); ++i)
        EXPECT_EQ(incremental[i], whole[i]) << "line " << i << " \"" << whole[i].text.toStdString()
                                            << "\": " << difference(incremental[i], whole[i]);
}

const EditRow editRows[] = {
    { "typeACharacter",
        [](EditorRig &rig) {
            moveTo(rig, "Speaker 2: How are you?", true);
            QTest::keyClicks(&rig.view, QStringLiteral("x"));
        } },
    { "newLine",
        [](EditorRig &rig) {
            moveTo(rig, "Speaker 2: How are you?", true);
            QTest::keyClick(&rig.view, Qt::Key_Return);
        } },
    { "deleteALine",
        [](EditorRig &rig) {
            selectLine(rig, "Speaker 1: Fine.");
            QTest::keyClick(&rig.view, Qt::Key_Backspace);
        } },
    { "typeOnTheLastLine",
        [](EditorRig &rig) {
            moveTo(rig, "Speaker 2: Bye.", true);
            QTest::keyClicks(&rig.view, QStringLiteral(" Ciao"));
        } },
    { "typeTheEndMarker",
        [](EditorRig &rig) {
            moveTo(rig, "Speaker 1: Fine.", false);
            // The line break gives the marker a line of its own, so "Speaker 1: Fine." and the
            // line below it now follow an end marker though neither was edited.
            rig.typeAtCaret(QStringLiteral("<!-- /transkript -->\n"));
        } },
    { "deleteTheEndMarker",
        [](EditorRig &rig) {
            selectLine(rig, "<!-- /transkript -->");
            QTest::keyClick(&rig.view, Qt::Key_Backspace);
        } },
    { "breakTheEndMarker",
        [](EditorRig &rig) {
            moveTo(rig, "<!-- /transkript -->", true);
            QTest::keyClick(&rig.view, Qt::Key_Backspace);
        } },
    { "typeAStartHeading",
        [](EditorRig &rig) {
            moveTo(rig, "Plain line above.", false);
            // A new heading ahead of the others, followed by two blank lines, makes the former
            // first transcript the second in order.
            rig.typeAtCaret(QStringLiteral("# Transcript\nSpeaker 0: Early.\n\n\n"));
        } },
    { "deleteTheStartHeading",
        [](EditorRig &rig) {
            selectLine(rig, "# Transcript");
            QTest::keyClick(&rig.view, Qt::Key_Backspace);
        } },
    { "breakTheStartHeading",
        [](EditorRig &rig) {
            moveTo(rig, "## Transkript\nSpeaker 1", false);
            // The heading "## Transkript" is 13 characters long, so the caret lands at its end and
            // Backspace leaves "## Transkrip". The two-line search text above picks the first
            // transcript, not the folded one with the same heading.
            rig.caretAt(rig.view.textCursor().position() + 13);
            QTest::keyClick(&rig.view, Qt::Key_Backspace);
        } },
    { "pasteAWholeTranscript",
        [](EditorRig &rig) {
            moveTo(rig, "Speaker 2: How are you?", true);
            // Starts with a line break so the heading gets its own line; the rest of the first
            // transcript ends up below "Back in prose."
            paste(rig, QStringLiteral("\n## Transkript\nSpeaker 9: Pasted.\n\n\nBack in prose."));
        } },
    { "undoTheEndMarker",
        [](EditorRig &rig) {
            moveTo(rig, "Speaker 1: Fine.", false);
            rig.typeAtCaret(QStringLiteral("<!-- /transkript -->\n"));
            // However much of the typing one undo takes back, both readings are of the same text,
            // so the comparison holds.
            rig.view.undo();
        } },
    { "undoADeletedLine",
        [](EditorRig &rig) {
            moveTo(rig, "Speaker 2: How are you?", true);
            // Puts an earlier edit into the history, so the deletion undone below is not the only
            // one there.
            QTest::keyClicks(&rig.view, QStringLiteral("!"));
            selectLine(rig, "Speaker 1: Fine.");
            QTest::keyClick(&rig.view, Qt::Key_Backspace);
            rig.view.undo();
        } },
};

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, TranscriptEdit, ::testing::ValuesIn(editRows),
    [](const ::testing::TestParamInfo<EditRow> &r) { return std::string(r.param.name); });

} // namespace
