// The PDF of a note read back the way a reader sees it (poppler's tools): A4 pages broken between
// lines, the editor's looks in the light appearance, the last line rendered, transcripts unfolded.
#include "PdfTools.h"
#include "support/TestEnv.h"

#include "ui/export/NotePdf.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mirvo;
using namespace mirvo::test;

namespace {

class NotePdfTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;

    // Renders the note and writes the PDF into the temporary folder.
    QString render(const QString &markdown)
    {
        const auto pdf = NotePdf::renderPDF(markdown);
        EXPECT_TRUE(pdf.has_value());
        const QString path = dir.filePath(QStringLiteral("note.pdf"));
        writeFile(path, pdf.value_or(QByteArray()));
        return path;
    }
};

TEST_F(NotePdfTest, IsAnA4Pdf)
{
    const auto pdf = NotePdf::renderPDF(QStringLiteral("# Title\n\nSome text.\n"));
    ASSERT_TRUE(pdf);
    EXPECT_TRUE(pdf->startsWith("%PDF"));
    const QString path = render(QStringLiteral("# Title\n\nSome text.\n"));
    EXPECT_EQ(pdfInfo(path, QStringLiteral("Pages")), QStringLiteral("1"));
    EXPECT_TRUE(pdfInfo(path, QStringLiteral("Page size")).startsWith(QStringLiteral("595 x 842 pts")));
}

TEST_F(NotePdfTest, ALongNoteBreaksIntoPagesBetweenLines)
{
    QString note = QStringLiteral("Long note\n\n");
    const int lines = 300;
    for (int i = 1; i <= lines; ++i)
        note += QStringLiteral("Line %1 of the long note\n").arg(i, 3, 10, QLatin1Char('0'));
    const QString path = render(note);
    const int pages = pdfInfo(path, QStringLiteral("Pages")).toInt();
    ASSERT_GE(pages, 4);

    // Every line shows whole on exactly one page, in order, and no page is empty.
    int next = 1;
    for (int page = 1; page <= pages; ++page) {
        const QString text = pdfText(path, page);
        int onPage = 0;
        for (int i = 1; i <= lines; ++i) {
            const QString line = QStringLiteral("Line %1 of the long note").arg(i, 3, 10, QLatin1Char('0'));
            if (!text.contains(line))
                continue;
            EXPECT_EQ(i, next) << "page " << page;
            next = i + 1;
            ++onPage;
        }
        EXPECT_GT(onPage, 0) << "page " << page;
    }
    EXPECT_EQ(next, lines + 1);
}

TEST_F(NotePdfTest, UsesTheLightLooksUnderADarkPalette)
{
    const QPalette saved = QGuiApplication::palette();
    QPalette dark = saved;
    dark.setColor(QPalette::Window, QColor(0x17, 0x20, 0x33));
    dark.setColor(QPalette::WindowText, Qt::white);
    QGuiApplication::setPalette(dark);
    const QString path = render(QStringLiteral("Dark outside\n\n> [!note] A callout\n> with text\n\n"
                                               "```\ncode in a block\n```\n\nBody text of the note.\n"));
    QGuiApplication::setPalette(saved);

    const QImage page = pdfFirstPage(path, dir.path());
    ASSERT_FALSE(page.isNull());
    qint64 darkPixels = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            darkPixels += page.pixelColor(x, y).lightnessF() < 0.45 ? 1 : 0;
    const double share = double(darkPixels) / (qint64(page.width()) * page.height());
    // Dark text on light ground: some dark pixels (the letters), no dark areas.
    EXPECT_GT(share, 0.0005);
    EXPECT_LT(share, 0.05);
}

struct LastLineCase
{
    const char *name;
    const char *note;
    const char *shown;
    const char *markup;
};

class LastLineTest : public NotePdfTest, public ::testing::WithParamInterface<LastLineCase>
{
};

TEST_P(LastLineTest, TheLastLineIsRenderedWithoutItsMarkup)
{
    const QString text = pdfText(render(QString::fromUtf8(GetParam().note)));
    EXPECT_TRUE(text.contains(QString::fromUtf8(GetParam().shown))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QString::fromUtf8(GetParam().markup))) << qPrintable(text);
}

INSTANTIATE_TEST_SUITE_P(NotePdf, LastLineTest,
    ::testing::Values(
        LastLineCase { "heading", "Intro\n\nSome text\n\n# Closing words", "Closing words", "#" },
        LastLineCase { "bold", "Intro\n\nIt ends **strongly**", "strongly", "**" },
        LastLineCase { "task", "Intro\n\n- [ ] Final task", "Final task", "[ ]" },
        LastLineCase {
            "headingWithLineBreak", "Intro\n\nSome text\n\n## Last heading\n", "Last heading", "#" }),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(NotePdfTest, EveryTranscriptIsUnfolded)
{
    const QString text
        = pdfText(render(QStringLiteral("Meeting\n\n## Transkript\nAlice: the opening transcript body\n"
                                        "Bob: more words\n\n## Notes\nSomething\n\n"
                                        "### Transcript\nCarol: the second transcript body\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("the opening transcript body"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("the second transcript body"))) << qPrintable(text);
}

// Pixels of a strong colour (an emoji's), neither grey text nor the white page.
qint64 colouredPixels(const QImage &page)
{
    qint64 n = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            n += c.hsvSaturationF() > 0.5 && c.valueF() > 0.3 ? 1 : 0;
        }
    return n;
}

bool hasColourEmojiFont()
{
    const QStringList families = QFontDatabase::families();
    return std::any_of(families.cbegin(), families.cend(),
        [](const QString &f) { return f.contains(QStringLiteral("Color Emoji"), Qt::CaseInsensitive); });
}

struct EmojiCase
{
    const char *name;
    const char *note;
};

class EmojiTest : public NotePdfTest, public ::testing::WithParamInterface<EmojiCase>
{
};

// The emoji shows in its colours on the page, as in the editor, not as a gap.
TEST_P(EmojiTest, ShowsInColour)
{
    if (!hasColourEmojiFont())
        GTEST_SKIP() << "no colour emoji font installed";
    const QImage page = pdfFirstPage(render(QString::fromUtf8(GetParam().note)), dir.path());
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(colouredPixels(page), 15);
}

INSTANTIATE_TEST_SUITE_P(NotePdf, EmojiTest,
    ::testing::Values(EmojiCase { "body", "Plain text\n\nA basket of \U0001F34E apples\n" },
        EmojiCase { "heading", "# \U0001F34E Apples\n\nPlain text\n" },
        EmojiCase { "task", "- [ ] Buy \U0001F34E apples\n" },
        // Characters an outline font holds too (DejaVu has ☀, ❤ and ⚡), as emoji.
        EmojiCase { "sunWithSelector", "Plain text\n\nSunny \u2600\uFE0F today\n" },
        EmojiCase { "heartWithSelector", "Plain text\n\nWith \u2764\uFE0F from home\n" },
        EmojiCase { "highVoltage", "Plain text\n\nA \u26A1 storm\n" }),
    [](const auto &row) { return std::string(row.param.name); });

// The longest run of dark pixels along one row in a band of rows, a ruled line's length.
int longestDarkRun(const QImage &page, int fromY, int toY)
{
    int longest = 0;
    for (int y = std::max(0, fromY); y < std::min(page.height(), toY); ++y) {
        int run = 0;
        for (int x = 0; x < page.width(); ++x) {
            run = page.pixelColor(x, y).lightnessF() < 0.95 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

// A table that begins a page has its whole grid there; the page before it ends with its own last
// line, without a stroke of the table's top edge below it.
TEST_F(NotePdfTest, ATableAtThePageTopLeavesNoEdgeOnThePageBefore)
{
    const QString table = QStringLiteral("| first column of the table here | second column of the table |\n"
                                         "|---|---|\n| one | two |\n| three | four |\n");
    QString seen;
    for (int lines = 30; lines < 80; ++lines) {
        QString note;
        for (int i = 1; i <= lines; ++i)
            note += QStringLiteral("Line %1\n").arg(i);
        const QString path = render(note + table);
        if (pdfInfo(path, QStringLiteral("Pages")) != QStringLiteral("2"))
            continue;
        const QString top = pdfText(path, 2).trimmed();
        seen += QString::number(lines) + QStringLiteral(": ") + top.left(30) + QStringLiteral("\n");
        if (!top.section(u'\n', 0, 0).contains(QStringLiteral("first column")))
            continue;
        const QImage first = pdfPage(path, dir.path(), 1);
        const QImage second = pdfPage(path, dir.path(), 2);
        ASSERT_FALSE(first.isNull());
        ASSERT_FALSE(second.isNull());
        // At 80 dots per inch the table is some 250 dots wide, a word of the lines at most 60.
        EXPECT_GT(longestDarkRun(second, 0, second.height() / 4), 150) << "the table's grid";
        EXPECT_LT(longestDarkRun(first, first.height() / 2, first.height()), 100) << "after " << lines;
        return;
    }
    FAIL() << "no note length put the table at a page's top:\n" << seen.toStdString();
}

} // namespace
