/*
 * Checks the note document on its own, without a view: the file's line ends survive loading and
 * editing while the editor's text holds line feeds, edits reach the history, and a due reload is
 * told by token or by text. The helper typeAt plays the view's part, changing the text document
 * first and then handing the change over. The parking tests move documents into a store under a
 * path and watch through a guarded pointer when the text document is deleted.
 */
#include "ui/editor/document/NoteDocument.h"
#include "ui/editor/view/NoteDocuments.h"

#include <QObject>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

// A note's document without a view: the view would own the text document, here a plain object.
struct DocumentRig
{
    QObject owner;
    // The owner is the text document's parent, so the rig must outlive what it makes. The result
    // is returned by value and can be moved on into a ParkedNote.
    NoteDocument make(const QString &raw)
    {
        NoteDocument doc(new QTextDocument(&owner));
        doc.load(raw);
        return doc;
    }
};

// Types into the document as the text edit would, then hands the change over as the view does.
void typeAt(NoteDocument &doc, qsizetype at, const QString &text)
{
    QTextCursor c(doc.textDocument());
    c.setPosition(int(at));
    c.insertText(text);
    const QString now = doc.normalizedText();
    // The change is worked out against the text handed over last, so this comes before
    // setHandledText; afterwards there would be no difference left to record.
    const auto edit = doc.changeSince(now, at);
    ASSERT_TRUE(edit);
    doc.setHandledText(now);
    doc.history().record(*edit, true);
}

struct LoadRow
{
    const char *name;
    const char *raw;
    const char *normalized;
    bool onlyLineFeeds;
    // A place in the document and the same place in the file.
    qsizetype position;
    // In "mixed", position 6 is the d. Two of the three line ends before it take two characters in
    // the file, so its offset is 8. A lone carriage return takes one and shifts nothing.
    qsizetype fileOffset;
};

void PrintTo(const LoadRow &row, std::ostream *os)
{
    *os << row.name;
}

class NoteDocumentLoad : public ::testing::TestWithParam<LoadRow>
{
};

TEST_P(NoteDocumentLoad, KeepsEveryLineEndOfTheFile)
{
    const LoadRow &row = GetParam();
    DocumentRig rig;
    const QString raw = QString::fromUtf8(row.raw);
    NoteDocument doc = rig.make(raw);
    EXPECT_EQ(doc.normalizedText(), QString::fromUtf8(row.normalized));
    EXPECT_EQ(doc.handledText(), doc.normalizedText()) << "the loaded text is the one handed over";
    EXPECT_EQ(doc.fileText(), raw) << "what goes out is what came in";
    EXPECT_TRUE(doc.readsAs(raw));
    EXPECT_EQ(doc.onlyLineFeeds(), row.onlyLineFeeds);
    EXPECT_EQ(doc.fileOffset(row.position), row.fileOffset);
    EXPECT_FALSE(doc.history().canUndo()) << "a load is no edit";
}

INSTANTIATE_TEST_SUITE_P(NoteDocument, NoteDocumentLoad,
    ::testing::Values(LoadRow { "lineFeeds", "one\ntwo\n", "one\ntwo\n", true, 4, 4 },
        LoadRow { "crlf", "one\r\ntwo\r\n", "one\ntwo\n", false, 4, 5 },
        LoadRow { "mixed", "a\r\nb\nc\r\nd", "a\nb\nc\nd", false, 6, 8 },
        LoadRow { "carriageReturns", "a\rb", "a\nb", false, 2, 2 },
        LoadRow { "noFinalLineEnd", "only", "only", true, 2, 2 }, LoadRow { "empty", "", "", true, 0, 0 }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(NoteDocument, NewLinesTakeTheFilesLineEnd)
{
    DocumentRig rig;
    NoteDocument doc = rig.make(QStringLiteral("ab\r\ncd\r\n"));
    typeAt(doc, 1, QStringLiteral("\n"));
    EXPECT_EQ(doc.fileText(), "a\r\nb\r\ncd\r\n");
    typeAt(doc, 0, QStringLiteral("x"));
    // With the x in front, position 4 is the place behind the b; one line end lies before it.
    EXPECT_EQ(doc.fileOffset(4), 5) << "the line break before counts two in the file";
}

TEST(NoteDocument, LoadingAgainStartsTheHistoryOver)
{
    DocumentRig rig;
    NoteDocument doc = rig.make(QStringLiteral("one\n"));
    typeAt(doc, 3, QStringLiteral("!"));
    ASSERT_TRUE(doc.history().canUndo());
    // The second text has other line ends than the first, so this also shows that they are taken
    // anew with each load.
    doc.load(QStringLiteral("two\r\n"));
    EXPECT_FALSE(doc.history().canUndo());
    EXPECT_EQ(doc.handledText(), "two\n");
    EXPECT_EQ(doc.fileText(), "two\r\n");
}

// The reload hand-shake: a document takes the file's text again when the note's token moved past
// the one it saw, and a background tab's document when its file reads otherwise now.
struct ReloadRow
{
    const char *name;
    const char *loaded;
    const char *fileNow;
    bool readsAs;
};

void PrintTo(const ReloadRow &row, std::ostream *os)
{
    *os << row.name;
}

class NoteDocumentReload : public ::testing::TestWithParam<ReloadRow>
{
};

TEST_P(NoteDocumentReload, TellsWhenTheFileReadsOtherwise)
{
    const ReloadRow &row = GetParam();
    DocumentRig rig;
    NoteDocument doc = rig.make(QString::fromUtf8(row.loaded));
    EXPECT_EQ(doc.readsAs(QString::fromUtf8(row.fileNow)), row.readsAs);
}

// Line ends count in the comparison: the two texts of lineEndsChanged look the same in the editor
// and still read as different files.
INSTANTIATE_TEST_SUITE_P(NoteDocument, NoteDocumentReload,
    ::testing::Values(ReloadRow { "unchanged", "a\r\nb", "a\r\nb", true },
        ReloadRow { "lineEndsChanged", "a\r\nb", "a\nb", false },
        ReloadRow { "lineAdded", "a\nb", "a\nb\n", false }, ReloadRow { "textChanged", "a", "b", false }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(NoteDocument, ReloadIsDueOnceForEachNewToken)
{
    DocumentRig rig;
    NoteDocument doc = rig.make(QString());
    EXPECT_FALSE(doc.reloadDue(0));
    EXPECT_TRUE(doc.reloadDue(1));
    // Notes the token as seen: from here on 1 is no longer due, while 2 still is.
    doc.reloaded(1);
    EXPECT_FALSE(doc.reloadDue(1));
    EXPECT_TRUE(doc.reloadDue(2));
}

TEST(NoteDocument, AParkedDocumentKeepsItsTextAndHistoryUntilItsTabCloses)
{
    DocumentRig rig;
    NoteDocuments parked;
    NoteDocument doc = rig.make(QStringLiteral("one\r\n"));
    typeAt(doc, 3, QStringLiteral("!"));
    // Turns null once the text document is deleted, which the last check of this test relies on.
    const QPointer<QTextDocument> text = doc.textDocument();
    parked.park(QStringLiteral("/vault/a.md"), ParkedNote { std::move(doc) });
    EXPECT_EQ(parked.size(), 1);

    std::optional<ParkedNote> back = parked.take(QStringLiteral("/vault/a.md"));
    ASSERT_TRUE(back);
    EXPECT_EQ(parked.size(), 0);
    // Refers into back, so it must not be used once back has been moved into the store again.
    NoteDocument &again = back->document;
    EXPECT_EQ(again.textDocument(), text.data()) << "the same laid-out document comes back";
    EXPECT_EQ(again.fileText(), "one!\r\n");
    EXPECT_EQ(again.handledText(), "one!\n");
    const auto step = again.history().takeUndo();
    ASSERT_TRUE(step);
    // Position 3, nothing removed, "!" inserted: the edit typeAt recorded before the document was
    // parked.
    EXPECT_EQ(*step, EditHistory::Step({ EditHistory::Edit { 3, QString(), QStringLiteral("!") } }));

    // Parked again, and its tab closes: the document goes at once.
    parked.park(QStringLiteral("/vault/a.md"), std::move(*back));
    parked.keepOnly({ QStringLiteral("/vault/b.md") });
    EXPECT_EQ(parked.size(), 0);
    // The rig's owner is still alive here, so the deletion comes from dropping the parked note and
    // not from the parent.
    EXPECT_TRUE(text.isNull());
}

TEST(NoteDocument, ParkingANoteTwiceDropsTheOlderDocument)
{
    DocumentRig rig;
    NoteDocuments parked;
    NoteDocument first = rig.make(QStringLiteral("old\n"));
    const QPointer<QTextDocument> old = first.textDocument();
    parked.park(QStringLiteral("/vault/a.md"), ParkedNote { std::move(first) });
    // The path is the same, so this entry takes the place of the first, whose text document must
    // be gone although its owner still lives.
    parked.park(QStringLiteral("/vault/a.md"), ParkedNote { rig.make(QStringLiteral("new\n")) });
    EXPECT_TRUE(old.isNull());
    const auto back = parked.take(QStringLiteral("/vault/a.md"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->document.fileText(), "new\n");
}

} // namespace
