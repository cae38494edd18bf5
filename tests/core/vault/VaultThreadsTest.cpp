#include "core/vault/Vault.h"
#include "core/vault/VaultFileCache.h"
#include "core/vault/VaultIndexBuilder.h"

#include "VaultTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

#include <unistd.h>

using namespace mirvo;

namespace {

// The bytes of a note of the given kind: every way a note can read, and not read, as the index
// meets them in a real vault.
QByteArray noteText(int i)
{
    const QByteArray n = QByteArray::number(i);
    switch (i % 9) {
    case 0:
        return "# Notiz " + n + "\n- [ ] Aufgabe " + n + " >2026-03-0" + QByteArray::number(i % 9 + 1)
            + " 9:00-10:30 #projekt-" + QByteArray::number(i % 13) + "\n  - [x] erledigt @anna [[Notiz "
            + QByteArray::number(i * 7 % 101) + "|Verweis]]\nText mit #thema-" + QByteArray::number(i % 17)
            + " und @bob.\n";
    case 1:
        return "---\nemoji: \xF0\x9F\x93\x9D\ntags: [plan]\n---\n- [/] halb " + n + " \xE2\x8F\xAB\n[[Ziel "
            + QByteArray::number(i % 23) + "#Abschnitt]]\n";
    case 2: // line ends of another system
        return "---\r\nemoji: \xE2\x9C\x85\r\n---\r\n- [ ] crlf " + n
            + " >2026-04-01\r\n- [>] weiter #crlf\r\n";
    case 3: { // UTF-16 with its byte order mark: not UTF-8, so only the note's name and date
        const QString text = QStringLiteral("- [ ] utf16 %1 #breit\n").arg(i);
        return QByteArray("\xFF\xFE", 2)
            + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    }
    case 4: // a task note
        return "---\ntyp: aufgabe\nstatus: offen\nprio: hoch\nfaellig: 2026-05-1" + QByteArray::number(i % 10)
            + "\n---\n# Aufgabe " + n + "\n";
    case 5: // tasks switched off
        return "---\naufgaben: nein\n---\n- [ ] nicht gezählt #aus\n[[Notiz 1]]\n";
    case 6:
        return "<!-- evtnote:EV" + QByteArray::number(i % 29) + " -->\n- [ ] mit Termin <!-- evt:E" + n
            + " -->\n@person-" + QByteArray::number(i % 31) + "\n";
    case 7: // no valid UTF-8
        return "- [ ] kaputt \xC3\x28 #kaputt\n";
    default:
        return "Nur Text ohne Aufgaben, [ ] und # und @ einzeln.\n";
    }
}

// Folders deep and wide, with an archive, hidden and skipped folders, a folder named like a note,
// a link to nowhere, and notes that cannot be read.
void writeMixedVault(test::TestVault &v, int notes)
{
    for (int i = 0; i < notes; ++i) {
        QString folder = i % 11 == 0 ? QStringLiteral("Archiv") : QStringLiteral("Bereich %1").arg(i % 6);
        if (i % 3 == 0)
            folder += QStringLiteral("/Thema %1").arg(i % 4);
        if (i % 40 == 1)
            folder = QStringLiteral("Übersicht/März");
        v.write(QStringLiteral("%1/Notiz %2.md").arg(folder).arg(i), noteText(i));
    }
    v.write(QStringLiteral("oben.md"), "- [ ] ganz oben #oben\n");
    v.write(QStringLiteral(".obsidian/versteckt.md"), "- [ ] versteckt\n");
    v.write(QStringLiteral("node_modules/paket.md"), "- [ ] übersprungen\n");
    v.write(QStringLiteral("Ordner.md/drin.md"), "- [ ] im Ordner mit Endung\n");
    ASSERT_EQ(
        ::symlink("nirgends.md", QFile::encodeName(v.path(QStringLiteral("Bereich 1/weg.md"))).constData()),
        0);
}

QStringList urls(const VaultIndex &index)
{
    QStringList out;
    for (const NoteEntryPtr &e : index.entries)
        out.append(e->note.url);
    return out;
}

class VaultThreads : public test::IndexTest
{
protected:
    void TearDown() override
    {
        VaultIndexBuilder::setWorkersForTesting(0);
        IndexTest::TearDown();
    }

    // A first build in a fresh cache on `workers` threads.
    VaultIndex buildOn(int workers)
    {
        VaultFileCache::clearForTesting();
        VaultIndexBuilder::setWorkersForTesting(workers);
        return Vault(v.root()).buildIndex();
    }
};

} // namespace

// However many threads list the folders and read the notes, the index is the one a single thread
// builds: the same notes in the same order, each with the same tasks, tags, links and dates.
TEST_F(VaultThreads, ABuildOnManyThreadsEqualsTheBuildOnOne)
{
    writeMixedVault(v, 900);
    const VaultIndex serial = buildOn(1);
    // The notes, the one at the top, the folder named like a note, the note in it and the link.
    ASSERT_EQ(serial.entries.size(), 900 + 4);
    ASSERT_GT(serial.taskCount(), 500);
    // In the order of the plain walk of the folders, depth first.
    QStringList walked;
    const auto listed = Vault::files(v.root(), { QStringLiteral("md") });
    ASSERT_TRUE(listed);
    for (const Vault::ListedFile &f : *listed)
        walked.append(f.path);
    EXPECT_EQ(urls(serial), walked);
    for (const int workers : { 2, 8 }) {
        const VaultIndex parallel = buildOn(workers);
        EXPECT_EQ(urls(parallel), urls(serial)) << workers << " threads";
        EXPECT_EQ(parallel, serial) << workers << " threads";
        EXPECT_EQ(test::contentsOf(parallel), test::contentsOf(serial)) << workers << " threads";
    }
}
