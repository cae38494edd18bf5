/*
 * Checks how DesktopExec::arguments turns the Exec line of a desktop entry into a list of
 * arguments, with the field codes filled in from one fixed set of values. Each row gives a line
 * and either the exact arguments or std::nullopt, which means that the line as a whole is refused.
 */
#include "platform/desktop/DesktopExec.h"

#include <gtest/gtest.h>

#include <optional>

using mirvo::platform::DesktopExec;

namespace {

struct ExecCase
{
    const char *name;
    QString exec;
    std::optional<QStringList> args;
};

// The file name holds a blank, which the URL writes as %20, so a result shows which of the two was
// filled in and whether the blank split the argument.
const DesktopExec::Fields kFields { QStringLiteral("/tmp/Take 1.m4a"),
    QStringLiteral("file:///tmp/Take%201.m4a"), QStringLiteral("org.example.player"),
    QStringLiteral("Example Player"), QStringLiteral("/apps/player.desktop") };
// Globals of one file are initialised from top to bottom, so kFields has to stay above these
// copies, and they above the table.
const QString kFile = kFields.file;
const QString kUrl = kFields.url;

class DesktopExecTest : public ::testing::TestWithParam<ExecCase>
{
};

TEST_P(DesktopExecTest, SplitsAndFillsIn)
{
    const ExecCase &c = GetParam();
    const auto args = DesktopExec::arguments(c.exec, kFields);
    // Has to be an ASSERT: it ends the test when only one side has a value, so c.args is never
    // dereferenced empty below.
    ASSERT_EQ(args.has_value(), c.args.has_value()) << (args ? args->join(u'|').toStdString() : "malformed");
    if (args) {
        EXPECT_EQ(*args, *c.args);
    }
}

// A code may yield no argument, one or two: %d alone drops its word, while %n in --x=%n leaves
// --x= standing, and %i becomes --icon and the icon name. A line without a file code gets the file
// appended, and "" stays as an empty argument. The list code %F and %i must be words of their own,
// and a second file code makes the line malformed.
INSTANTIATE_TEST_SUITE_P(Lines, DesktopExecTest,
    ::testing::Values(ExecCase { "FileCode", "player %f", QStringList { "player", kFile } },
        ExecCase { "UrlListCode", "player --play %U", QStringList { "player", "--play", kUrl } },
        ExecCase { "QuotedProgramAndEscapes", R"("/opt/My Player/play" "say \"hi\" \$HOME \\ \`x\`" %F)",
            QStringList { "/opt/My Player/play", R"(say "hi" $HOME \ `x`)", kFile } },
        ExecCase { "CodeInsideWord", "player --file=%f", QStringList { "player", "--file=" + kFile } },
        ExecCase {
            "UrlInsideQuotedWord", R"(player "--open=%u")", QStringList { "player", "--open=" + kUrl } },
        ExecCase { "Percent", "player --rate=50%% %u", QStringList { "player", "--rate=50%", kUrl } },
        ExecCase { "IconNameEntry", "player %i --title %c --entry=%k %f",
            QStringList { "player", "--icon", "org.example.player", "--title", "Example Player",
                "--entry=/apps/player.desktop", kFile } },
        ExecCase {
            "DeprecatedCodesDropped", "player %d %m --x=%n %f", QStringList { "player", "--x=", kFile } },
        ExecCase {
            "NoFileCodeAppends", "player  --fullscreen\t", QStringList { "player", "--fullscreen", kFile } },
        ExecCase { "EmptyQuotedWordKept", R"(player "" %f)", QStringList { "player", "", kFile } },
        ExecCase { "OpenQuote", R"(player "--x %f)", std::nullopt },
        ExecCase { "NeedlessEscapeInQuotes", R"(player "\q" %f)", std::nullopt },
        ExecCase { "BackslashOutsideQuotes", R"(player a\ b %f)", std::nullopt },
        ExecCase { "UnknownCode", "player %z", std::nullopt },
        ExecCase { "ListCodeInsideWord", "player --files=%F", std::nullopt },
        ExecCase { "IconCodeInsideWord", "player --x%i %f", std::nullopt },
        ExecCase { "TwoFileCodes", "player %f %u", std::nullopt },
        ExecCase { "TrailingPercent", "player 100%", std::nullopt },
        ExecCase { "FileAsProgram", "%f", std::nullopt }, ExecCase { "Empty", "  ", std::nullopt }),
    [](const ::testing::TestParamInfo<ExecCase> &row) { return std::string(row.param.name); });

} // namespace
