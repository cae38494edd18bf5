/*
 * Fills a folder with Markdown notes built from one stream of pseudo-random numbers and keeps it
 * on disk for later runs. generatedVaultRoot looks for a marker file and calls generateVault when
 * it is missing; that draws a folder and then a text for each note in turn, the text put together
 * from the smaller helpers. They share one Generator by reference, so a draw added, dropped or
 * moved changes what follows it, in that note and in the later ones.
 */
#pragma once

// Writes a vault of generated notes: folders, frontmatter, task lines with dates, times and
// priorities, task notes, tags, mentions, wikilinks, event-note markers and prose. The same
// arguments always give the same bytes, so runs on different days compare.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstdint>

namespace mirvo::bench {

class Generator
{
public:
    explicit Generator(std::uint64_t seed)
        : m_state(seed * 0x9E3779B97F4A7C15ull + 1)
    { }
    // splitmix64: fixed arithmetic, unlike the standard distributions.
    std::uint64_t next()
    {
        // The state only steps by a constant, wrapping at 64 bits; the mixing works on the copy z,
        // so it never feeds back into the sequence.
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1. n must be positive, since 0 would divide by zero.
    int below(int n) { return int(next() % std::uint64_t(n)); }

private:
    std::uint64_t m_state;
};

// word picks by the length of this array, so adding or removing an entry changes the generated
// texts.
inline const char *const kWords[] = { "Besprechung", "Projekt", "Angebot", "Kunde", "Planung", "Entwurf",
    "Rechnung", "Termin", "Idee", "Notiz", "Review", "Release", "Budget", "Team", "Ablauf", "Ziel", "Frage",
    "Antwort", "meeting", "draft", "schedule", "launch", "report", "summary", "follow", "up", "über",
    "Straße", "für", "Größe", "und", "oder", "mit", "ohne", "bis", "heute" };

inline QByteArray word(Generator &g)
{
    return QByteArray(kWords[g.below(int(std::size(kWords)))]);
}

inline QByteArray sentence(Generator &g, int words)
{
    QByteArray s;
    for (int i = 0; i < words; ++i) {
        if (i)
            s += ' ';
        s += word(g);
    }
    return s;
}

inline QByteArray date(Generator &g)
{
    // Days stop at 28 so that every month has them; the padding turns month 3 and day 7 into
    // 2026-03-07.
    return QByteArray("2026-") + QByteArray::number(1 + g.below(12)).rightJustified(2, '0') + '-'
        + QByteArray::number(1 + g.below(28)).rightJustified(2, '0');
}

inline QByteArray taskLine(Generator &g, int noteCount)
{
    // Repeated entries are weights: three of the seven marks are a blank, and three of the seven
    // priorities are empty.
    static const char *const marks[] = { " ", " ", " ", "x", "/", "-", ">" };
    static const char *const prios[] = { "", "", "", " !hoch", " !niedrig", " 🔼", " ⏫" };
    QByteArray line = g.below(5) == 0 ? "  - [" : "- [";
    line += marks[g.below(int(std::size(marks)))];
    line += "] " + sentence(g, 2 + g.below(5));
    if (g.below(4) == 0)
        line += " [[Notiz " + QByteArray::number(g.below(noteCount)) + "]]";
    // The parts nest: a time appears only after a date, and an event marker only after a time.
    if (g.below(2) == 0) {
        line += " >" + date(g);
        if (g.below(2) == 0) {
            // The start hour is 7 to 16 and the span ninety minutes: 9 gives 9:00-10:30, and the
            // latest is 16:00-17:30.
            const int h = 7 + g.below(10);
            line += ' ' + QByteArray::number(h) + ":00-" + QByteArray::number(h + 1) + ":30";
            if (g.below(3) == 0)
                line += " <!-- evt:EV" + QByteArray::number(g.next() % 1000000) + " -->";
        }
    }
    line += prios[g.below(int(std::size(prios)))];
    if (g.below(6) == 0)
        line += " #projekt-" + QByteArray::number(g.below(40));
    return line + '\n';
}

inline QByteArray note(Generator &g, int index, int noteCount)
{
    QByteArray text;
    // Of twenty values, 0 makes a task note, 1 to 7 give frontmatter with an emoji and a tag, and
    // the other twelve give none; 1 also adds the aufgaben line.
    const int kind = g.below(20);
    if (kind == 0) {
        text += "---\ntyp: aufgabe\nstatus: offen\nprio: hoch\nfaellig: " + date(g) + "\n---\n";
    } else if (kind < 8) {
        text += "---\nemoji: 📝\ntags: [" + word(g) + "]\n";
        if (kind == 1)
            text += "aufgaben: nein\n";
        text += "---\n";
    }
    text += "# Notiz " + QByteArray::number(index) + "\n\n";
    const int blocks = 3 + g.below(8);
    for (int b = 0; b < blocks; ++b) {
        // Two of the six cases are task blocks, so about a third of the blocks hold one to four
        // task lines.
        switch (g.below(6)) {
        case 0:
        case 1:
            for (int t = 1 + g.below(4); t > 0; --t)
                text += taskLine(g, noteCount);
            break;
        case 2:
            text += sentence(g, 8 + g.below(20)) + " @person-" + QByteArray::number(g.below(60))
                + " und #thema-" + QByteArray::number(g.below(80)) + ".\n";
            break;
        case 3:
            text += "Siehe [[Notiz " + QByteArray::number(g.below(noteCount)) + "|Verweis]] und [[Notiz "
                + QByteArray::number(g.below(noteCount)) + "#Abschnitt]].\n";
            break;
        case 4:
            if (g.below(8) == 0)
                text += "<!-- evtnote:EV" + QByteArray::number(g.below(noteCount)) + " -->\n";
            text += "## " + sentence(g, 3) + "\n";
            break;
        default:
            text += sentence(g, 20 + g.below(40)) + "\n";
            break;
        }
        text += '\n';
    }
    return text;
}

// The folder for note `index`: a handful of top folders, some with subfolders, plus the archive.
inline QString folderOf(Generator &g)
{
    const int top = g.below(12);
    if (top == 0)
        return QStringLiteral("Archiv");
    // An empty name stands for the vault's root, which generateVault uses as it is.
    if (top == 1)
        return QString();
    QString f = QStringLiteral("Bereich %1").arg(top);
    if (g.below(2) == 0)
        f += QStringLiteral("/Thema %1").arg(g.below(8));
    return f;
}

// Writes `count` notes below `root` (created when missing) and returns their paths.
inline QStringList generateVault(const QString &root, int count, std::uint64_t seed = 1)
{
    Generator g(seed);
    QStringList paths;
    paths.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString folder = folderOf(g);
        const QString dir = folder.isEmpty() ? root : root + u'/' + folder;
        QDir().mkpath(dir);
        // The index keeps names unique across folders, and links draw their number below the same
        // count, so each names a generated note.
        const QString path = dir + QStringLiteral("/Notiz %1.md").arg(i);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(note(g, i, count));
        paths.append(path);
    }
    // Things a vault carries that the index must pass over.
    QDir().mkpath(root + QStringLiteral("/.obsidian"));
    QFile cfg(root + QStringLiteral("/.obsidian/app.json"));
    if (cfg.open(QIODevice::WriteOnly))
        cfg.write("{}\n");
    return paths;
}

// The root of the generated vault of `count` notes in $MIRVO_BENCH_VAULTS (default
// /tmp/mirvo-bench-vaults), written on first use and reused by every later run.
inline QString generatedVaultRoot(int count)
{
    const QString dir = qEnvironmentVariable("MIRVO_BENCH_VAULTS");
    const QString root = (dir.isEmpty() ? QStringLiteral("/tmp/mirvo-bench-vaults") : dir)
        + QStringLiteral("/vault-%1").arg(count);
    // Written only after generateVault returns, so a run cut short leaves no marker and the next
    // one writes the notes again. An existing marker also keeps the old notes after a change to
    // the generator, until the folder is deleted.
    const QString marker = root + QStringLiteral("/.generated");
    if (!QFileInfo::exists(marker)) {
        generateVault(root, count);
        QFile m(marker);
        if (m.open(QIODevice::WriteOnly))
            m.write("1\n");
    }
    return root;
}

} // namespace mirvo::bench
