// Export and sharing of notes over a real vault in a temporary HOME: what is exported (the open
// note with its edits, another note from disk), where the PDF goes and what is left when it
// cannot go there, the share folder's rules, and the ways a shared file leaves the program.
#include "../UiRig.h"
#include "PdfTools.h"

#include "core/appstate/OpenNote.h"
#include "core/appstate/StatusModel.h"
#include "ui/export/NoteExport.h"
#include "ui/export/ShareFolder.h"
#include "ui/shell/PanePorts.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace mirvo;
using namespace mirvo::test;

namespace {

// Uses lstat, so a link reports on itself and not on its target. The mask 07777 keeps the set-id
// and sticky bits, so a comparison with 0700 also demands that they are off. The result is -1 when
// the path cannot be read, which no mode equals.
int modeOf(const QString &path)
{
    struct stat st
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

// Members are built in the order declared, and the paths are taken from rig.home, so rig has to
// stay first.
class NoteExportTest : public ::testing::Test
{
protected:
    UiRig rig;
    QString runtime = rig.home.filePath(QStringLiteral("run"));
    // Filled in SetUp, once the folder it names exists. Being declared after rig, it is destroyed
    // before it.
    std::optional<ScopedEnv> runtimeEnv;
    QString a;
    QString b;
    QString out = rig.home.filePath(QStringLiteral("Exports"));

    void SetUp() override
    {
        QDir().mkpath(runtime);
        QDir().mkpath(out);
        runtimeEnv.emplace("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        // Both notes are on disk before the rig starts.
        a = rig.put(QStringLiteral("Alpha.md"), "Alpha note\n\nAlpha body on disk\n");
        b = rig.put(QStringLiteral("Projects/Beta plan.md"), "Beta note\n\nBeta body on disk\n");
        rig.start();
    }

    AppState &state() { return *rig.state; }
    QString status() { return state().status().text(); }

    // An export whose save dialog answers `target` and records what it proposed.
    NoteExport exporter(const QString &target, QString *proposed = nullptr)
    {
        // The lambda copies target, since the reference would not outlive this call. The pointer
        // for the proposed name is used later, so the caller's string has to live until the export
        // is done.
        NoteExport e(exportPortsOf(state()));
        e.setChooser([target, proposed](const QString &name) -> std::optional<QString> {
            if (proposed)
                *proposed = name;
            return target;
        });
        return e;
    }
};

TEST_F(NoteExportTest, TheOpenNoteIsSavedAndExportedWithItsEdits)
{
    state().note().open(a);
    state().note().noteEdited(QStringLiteral("Alpha note\n\nAn edit not yet saved\n"));
    ASSERT_TRUE(state().note().isDirty());
    QString proposed;
    const QString target = out + QStringLiteral("/Alpha.pdf");
    // No path means the open note.
    exporter(target, &proposed).exportNoteAsPDF(std::nullopt);

    EXPECT_EQ(proposed, QStringLiteral("Alpha.pdf"));
    EXPECT_EQ(status(), QStringLiteral("PDF saved: Alpha.pdf"));
    // The PDF has to show the edit and not the older text on disk; the two checks at the end show
    // that the edit was saved as well.
    EXPECT_TRUE(pdfText(target).contains(QStringLiteral("An edit not yet saved")));
    EXPECT_EQ(readFile(a), QByteArray("Alpha note\n\nAn edit not yet saved\n"));
    EXPECT_FALSE(state().note().isDirty());
}

TEST_F(NoteExportTest, AnotherNoteIsReadFromDiskAndTheOpenNoteIsLeftAlone)
{
    state().note().open(a);
    state().note().noteEdited(QStringLiteral("Alpha note\n\nStill typing\n"));
    const QString target = out + QStringLiteral("/Beta.pdf");
    QString proposed;
    exporter(target, &proposed).exportNoteAsPDF(b);

    // The proposal comes from the note's own name, whatever name the dialog then answers.
    EXPECT_EQ(proposed, QStringLiteral("Beta plan.pdf"));
    const QString text = pdfText(target);
    EXPECT_TRUE(text.contains(QStringLiteral("Beta body on disk"))) << qPrintable(text);
    // The open note keeps its unsaved edits, unsaved.
    EXPECT_EQ(state().note().openedFile(), a);
    EXPECT_TRUE(state().note().isDirty());
    EXPECT_EQ(state().note().editorText(), QStringLiteral("Alpha note\n\nStill typing\n"));
    EXPECT_EQ(readFile(a), QByteArray("Alpha note\n\nAlpha body on disk\n"));
}

TEST_F(NoteExportTest, NothingToExportIsReported)
{
    // Set by the dialog. Both failures, no open note and a missing file, must be reported before
    // the user is asked for a place.
    bool asked = false;
    NoteExport e(exportPortsOf(state()));
    e.setChooser([&asked](const QString &) -> std::optional<QString> {
        asked = true;
        return std::nullopt;
    });
    e.exportNoteAsPDF(std::nullopt);
    EXPECT_EQ(status(), QStringLiteral("No note open."));
    e.exportNoteAsPDF(rig.vault + QStringLiteral("/Gone.md"));
    EXPECT_EQ(status(), QStringLiteral("Note not readable: Gone.md"));
    EXPECT_FALSE(asked);
}

TEST_F(NoteExportTest, ACancelledDialogWritesNothing)
{
    state().note().open(a);
    // A known text, to show that cancelling reports nothing and leaves the status line as it was.
    state().status().setText(QStringLiteral("before"));
    NoteExport e(exportPortsOf(state()));
    e.setChooser([](const QString &) -> std::optional<QString> { return std::nullopt; });
    e.exportNoteAsPDF(std::nullopt);
    EXPECT_EQ(status(), QStringLiteral("before"));
    EXPECT_TRUE(QDir(out).isEmpty());
}

struct BaseNameCase
{
    const char *name;
    // Without a value there is no file at all, which is a different case from a file with an empty
    // name.
    std::optional<const char *> file;
    const char *base;
};

class ExportBaseNameTest : public ::testing::TestWithParam<BaseNameCase>
{
};

TEST_P(ExportBaseNameTest, TheFileNameWithoutExtensionOrNote)
{
    // The fallback name is expected in English, so the language is set first.
    Localization::setActiveLanguage(QStringLiteral("en"));
    const auto file = GetParam().file ? std::optional(QString::fromUtf8(*GetParam().file)) : std::nullopt;
    EXPECT_EQ(NoteExport::exportBaseName(file), QString::fromUtf8(GetParam().base));
}

// Only the last extension is cut, so "Report 2026.03.md" keeps its ".03". For ".md" nothing is
// left, and the fallback takes over as it does without a file.
INSTANTIATE_TEST_SUITE_P(NoteExport, ExportBaseNameTest,
    ::testing::Values(BaseNameCase { "markdown", "/v/Weekly plan.md", "Weekly plan" },
        BaseNameCase { "noExtension", "/v/README", "README" },
        BaseNameCase { "twoDots", "/v/Report 2026.03.md", "Report 2026.03" },
        BaseNameCase { "emptyName", "/v/.md", "Note" }, BaseNameCase { "noFile", std::nullopt, "Note" }),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(NoteExportTest, AnUnwritablePlaceFailsAndLeavesNoFile)
{
    state().note().open(a);
    // A folder that is a file stops everyone, also a test that runs as root.
    writeFile(out + QStringLiteral("/blocker"), "not a folder");
    // A path below a regular file can be neither opened nor created.
    const QString target = out + QStringLiteral("/blocker/Alpha.pdf");
    exporter(target).exportNoteAsPDF(std::nullopt);
    EXPECT_TRUE(status().startsWith(QStringLiteral("PDF not saved: "))) << qPrintable(status());
    // Hidden entries are listed too, so a temporary file left behind would show up.
    EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { QStringLiteral("blocker") });

    if (::geteuid() == 0)
        return; // root writes into a read-only folder
    const QString locked = out + QStringLiteral("/locked");
    QDir().mkpath(locked);
    // Reading and entering stay allowed; without write permission no new file can be made in the
    // folder.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    exporter(locked + QStringLiteral("/Alpha.pdf")).exportNoteAsPDF(std::nullopt);
    EXPECT_TRUE(status().startsWith(QStringLiteral("PDF not saved: "))) << qPrintable(status());
    EXPECT_TRUE(QDir(locked).isEmpty());
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(NoteExportTest, ASharedPdfGoesToAFolderOfTheUsersOwn)
{
    NoteExport(exportPortsOf(state())).shareNote(b, true, ShareTarget::copyFile);
    const QString folder = runtime + QStringLiteral("/mirvo-teilen");
    const QString file = folder + QStringLiteral("/Beta plan.pdf");
    ASSERT_TRUE(QFileInfo::exists(file)) << qPrintable(status());
    // Folder and file are open to their owner alone: 0700 to enter and list, 0600 to read and
    // write.
    EXPECT_EQ(modeOf(folder), 0700);
    EXPECT_EQ(modeOf(file), 0600);
    EXPECT_TRUE(readFile(file).startsWith("%PDF"));
    const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied);
    // The clipboard carries the file's address rather than its content, so the file has to stay
    // there after the share.
    EXPECT_EQ(copied->urls(), QList<QUrl> { QUrl::fromLocalFile(file) });

    // Shared again after a change: the file is replaced.
    writeFile(b, "Beta note\n\nA second version\n");
    NoteExport(exportPortsOf(state())).shareNote(b, true, ShareTarget::copyFile);
    EXPECT_TRUE(pdfText(file).contains(QStringLiteral("A second version")));
    EXPECT_EQ(modeOf(file), 0600);
    // The second share reuses the name. There must be neither a numbered copy nor a hidden
    // temporary file beside it.
    EXPECT_EQ(
        QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("Beta plan.pdf") });
}

TEST_F(NoteExportTest, OldSharedFilesAreRemoved)
{
    const QString folder = runtime + QStringLiteral("/mirvo-teilen");
    QString error;
    // Makes the folder the way a share would, so the files can be placed in it beforehand and the
    // share below accepts it.
    ASSERT_TRUE(ShareFolder::prepare(&error)) << qPrintable(error);
    const QString old = folder + QStringLiteral("/Last week.pdf");
    const QString recent = folder + QStringLiteral("/An hour ago.pdf");
    writeFile(old, "%PDF old");
    writeFile(recent, "%PDF recent");
    QFile f(old);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Qt sets a file's time only while the file is open, hence the open and close around it.
    f.setFileTime(QDateTime::currentDateTime().addDays(-7), QFileDevice::FileModificationTime);
    f.close();
    QFile r(recent);
    ASSERT_TRUE(r.open(QIODevice::ReadWrite));
    r.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    r.close();

    // Sharing is what clears out old files. One of seven days must go and one of an hour must
    // stay; where the limit lies between them is not fixed here.
    NoteExport(exportPortsOf(state())).shareNote(a, true, ShareTarget::copyFile);
    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_TRUE(QFileInfo::exists(recent));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/Alpha.pdf")));
}

TEST_F(NoteExportTest, AFolderThatIsALinkIsRefused)
{
    const QString elsewhere = rig.home.filePath(QStringLiteral("elsewhere"));
    QDir().mkpath(elsewhere);
    // The link leads to a folder that exists and can be written, so a share that followed it would
    // succeed. The empty folder at the end shows that nothing was written through it.
    ASSERT_TRUE(QFile::link(elsewhere, runtime + QStringLiteral("/mirvo-teilen")));
    NoteExport(exportPortsOf(state())).shareNote(a, true, ShareTarget::copyFile);
    EXPECT_TRUE(status().startsWith(QStringLiteral("PDF not written: "))) << qPrintable(status());
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
}

TEST_F(NoteExportTest, WithoutARuntimeFolderTheCacheFolderTakesIt)
{
    // Covers the fixture's value for this test alone. With no runtime folder the share has to fall
    // back to the cache folder, with the same mode of 0700.
    ScopedEnv noRuntime("XDG_RUNTIME_DIR", std::nullopt);
    ScopedEnv cache("XDG_CACHE_HOME", QFile::encodeName(rig.home.filePath(QStringLiteral("cache"))));
    NoteExport(exportPortsOf(state())).shareNote(a, true, ShareTarget::copyFile);
    const QString folder = rig.home.filePath(QStringLiteral("cache/mirvo-teilen"));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/Alpha.pdf"))) << qPrintable(status());
    EXPECT_EQ(modeOf(folder), 0700);
}

TEST_F(NoteExportTest, AMarkdownShareHandsOnTheNotesOwnFile)
{
    state().note().open(a);
    state().note().noteEdited(QStringLiteral("Alpha note\n\nSaved on the way\n"));
    // The false asks for the Markdown file instead of a PDF.
    NoteExport(exportPortsOf(state())).shareNote(std::nullopt, false, ShareTarget::copyFile);
    const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->urls(), QList<QUrl> { QUrl::fromLocalFile(a) });
    // What is handed on is the address of the note's own file, so the edits have to be saved into
    // it first, or the receiver would get the old text.
    EXPECT_EQ(readFile(a), QByteArray("Alpha note\n\nSaved on the way\n"));
    // No copy is made, so the share folder is not even created.
    EXPECT_FALSE(QFileInfo::exists(runtime + QStringLiteral("/mirvo-teilen")));
}

TEST_F(NoteExportTest, EmailStartsXdgEmailWithTheFileAttached)
{
    // A stand-in xdg-email that writes down its arguments, one a line.
    const QString bin = rig.home.filePath(QStringLiteral("bin"));
    const QString record = rig.home.filePath(QStringLiteral("xdg-email.args"));
    // The script writes to a ".tmp" file and then renames it. The record therefore appears
    // complete in one step, and waiting for it to exist is enough before reading it.
    writeFile(bin + QStringLiteral("/xdg-email"),
        QByteArray("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"")
            + QFile::encodeName(record) + ".tmp\"\nmv \"" + QFile::encodeName(record) + ".tmp\" \""
            + QFile::encodeName(record) + "\"\n");
    QFile::setPermissions(bin + QStringLiteral("/xdg-email"),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The script's folder goes first so that it is found before an installed xdg-email; the rest
    // of PATH stays, because the script needs mv.
    ScopedEnv path("PATH", QFile::encodeName(bin) + ':' + qgetenv("PATH"));

    NoteExport(exportPortsOf(state())).shareNote(b, true, ShareTarget::email);
    // The program runs as a process of its own, so its record may appear after shareNote has
    // returned.
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(record); })) << qPrintable(status());
    const QString shared = runtime + QStringLiteral("/mirvo-teilen/Beta plan.pdf");
    // Exactly two lines, so two arguments: the blank in "Beta plan.pdf" must not split the path.
    EXPECT_EQ(readFile(record), QByteArray("--attach\n") + QFile::encodeName(shared) + '\n');
}

} // namespace
