/*
 * Checks what a VaultTask derives from its stored fields: the note its title links to, the title
 * as shown, its ID and whether it is open. The link tests set the fields directly through
 * titled(), while the ID test uses tasks from TaskParser and TaskFrontmatter, since the two
 * sources build different IDs.
 */
#include "core/tasks/VaultTask.h"
#include "core/tasks/TaskFrontmatter.h"
#include "core/tasks/TaskParser.h"

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

VaultTask titled(const QString &title)
{
    VaultTask t;
    t.file = QStringLiteral("/v/a.md");
    t.title = title;
    return t;
}

TEST(VaultTask, LinkedNoteName)
{
    // A name is given only if the title starts with a link and holds no second one. It ends at "#"
    // or "|" and is trimmed, so a link of blanks gives an empty name, which is not the same as no
    // value.
    const std::pair<QString, std::optional<QString>> rows[] = {
        { QStringLiteral("[[Meeting notes|Meeting]] prep"), QStringLiteral("Meeting notes") },
        { QStringLiteral("[[Projekt#Ziele]] klären"), QStringLiteral("Projekt") },
        { QStringLiteral("[[ Spaced \t]]"), QStringLiteral("Spaced") },
        { QStringLiteral("[[  ]] blanks"), QString() },
        { QStringLiteral("[[Ziel#Abschnitt|Alias]] x"), QStringLiteral("Ziel") },
        { QStringLiteral("prep [[Meeting]]"), std::nullopt },
        { QStringLiteral("[[A|B]] and [[C]]"), std::nullopt },
        { QStringLiteral(" [[Meeting]]"), std::nullopt },
        { QStringLiteral("No link"), std::nullopt },
        { QStringLiteral("[[Open"), std::nullopt },
    };
    for (const auto &[title, expected] : rows)
        EXPECT_EQ(titled(title).linkedNoteName(), expected) << title.toStdString();
}

TEST(VaultTask, DisplayTitleShowsAliasesAndTargets)
{
    // The row with "\1 $1" makes sure that an alias is copied literally and not read as a
    // reference to a captured group.
    const std::pair<QString, QString> rows[] = {
        { QStringLiteral("[[Projekt Alpha|Alpha]] review"), QStringLiteral("Alpha review") },
        { QStringLiteral("See [[Notes#Part two]] and [[Other]]"), QStringLiteral("See Notes and Other") },
        { QStringLiteral("[[a|b]] [[c]] [[d|e]]"), QStringLiteral("b c e") },
        { QStringLiteral("[[x|\\1 $1]] kept"), QStringLiteral("\\1 $1 kept") },
        { QStringLiteral("Plain"), QStringLiteral("Plain") },
    };
    for (const auto &[title, expected] : rows)
        EXPECT_EQ(titled(title).displayTitle(), expected) << title.toStdString();
}

TEST(VaultTask, IdAndOpen)
{
    // The ID is the path, "#" and the line index, which counts from 0.
    const auto line = TaskParser::parse(QStringLiteral("- [x] First"), QStringLiteral("/v/a.md"), 0);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->id(), QStringLiteral("/v/a.md#0"));
    EXPECT_FALSE(line->isOpen());

    const auto deep
        = TaskParser::parse(QStringLiteral("- [/] Deep"), QStringLiteral("/v/Sub dir/b.md"), 1234);
    ASSERT_TRUE(deep);
    EXPECT_EQ(deep->id(), QStringLiteral("/v/Sub dir/b.md#1234"));
    EXPECT_TRUE(deep->isOpen());

    // A task from a note's frontmatter has no line of its own, so its ID ends in "#fm".
    const auto note = TaskFrontmatter::task(
        QStringLiteral("---\ntyp: aufgabe\nstatus: abgebrochen\n---\n"), QStringLiteral("/v/Aufgaben/x.md"));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->id(), QStringLiteral("/v/Aufgaben/x.md#fm"));
    EXPECT_FALSE(note->isOpen());
}

} // namespace
