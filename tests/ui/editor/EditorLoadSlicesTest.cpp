// A long note is styled from its start at once and the rest from the event loop: once that is
// done, every block looks exactly as one styling pass over the whole note leaves it, also when
// the text was edited, the view scrolled or the pass repeated in between; and what the view
// shows before the rest is done is styled already.
#include "EditorRig.h"
#include "ui/editor/StylerFonts.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QScrollBar>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace mirvo;
using mirvo::test::EditorRig;

namespace {

// Sections of headings, inline markup, tasks with chips, a table, a callout and code, as a long
// journal has them; `extra` goes in after section `at`.
QString journal(int sections, int at = -1, const QString &extra = {})
{
    // Five lines of front matter and title, then 16 lines for each section, so 120 sections make
    // 1925 lines.
    QString s = QStringLiteral("---\nemoji: 📝\n---\nJournal\n\n");
    for (int i = 0; i < sections; ++i) {
        s += QStringLiteral("## Section %1\n").arg(i);
        s += QStringLiteral("Some **bold** and *italic* with `code`, a [[Note %1|alias]] and "
                            "[a link](https://example.org/%1).\n")
                 .arg(i);
        // Tasks 0 and 3 are done, 1 and 2 open, dated the 10th to the 13th; "Task 1" thus occurs
        // once in each section, which positionOf relies on when it counts matches.
        for (int t = 0; t < 4; ++t)
            s += QStringLiteral("- [%1] Task %2 >2026-12-%3 09:00-10:30 !hoch\n")
                     .arg(QChar(t % 3 == 0 ? u'x' : u' '))
                     .arg(t)
                     .arg(10 + t);
        s += QStringLiteral("| Name | Value |\n|---|---|\n| a | 1 |\n");
        s += QStringLiteral("> [!tip] Hint\n> keep going\n");
        s += QStringLiteral("```\ncode line\n```\n");
        s += QStringLiteral("==marked== ~~gone~~ ---\n\n");
        // The default of -1 matches no section, so `extra` is then left out.
        if (i == at)
            s += extra;
    }
    return s;
}

QString lines(const QString &line, int count)
{
    QString s;
    // `line` needs a %1, which takes the running number from 0 to count - 1.
    for (int i = 0; i < count; ++i)
        s += line.arg(i);
    return s;
}

// Everything the styling leaves on a block.
struct BlockStyle
{
    // Each aspect is flattened into a string, so that two passes can be compared with == and a
    // difference can be read in the failure message.
    QString formats;
    QString paragraph;
    // Stays empty for a block without decoration data, which differs from a block whose data is
    // all zero ("t0 c0 ...").
    QString decor;
    bool visible = true;
    bool operator==(const BlockStyle &) const = default;
};

// GoogleTest picks this overload up by name and prints the styles through it when a comparison
// fails.
void PrintTo(const BlockStyle &b, std::ostream *os)
{
    *os << "{visible " << b.visible << ", paragraph " << b.paragraph.toStdString() << ", formats "
        << b.formats.toStdString() << ", decor " << b.decor.toStdString() << "}";
}

QString describe(const QTextFormat &f)
{
    QString out;
    // The properties come as a map sorted by key, so equal formats give equal strings whatever
    // order they were set in.
    const auto props = f.properties();
    for (auto it = props.cbegin(); it != props.cend(); ++it)
        out += QStringLiteral("%1=%2;").arg(it.key()).arg(it.value().toString());
    return out;
}

QList<BlockStyle> styles(QTextDocument &doc)
{
    QList<BlockStyle> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        BlockStyle s;
        // These are the formats laid over the text by the block's layout; they are not part of the
        // document's own character formats.
        for (const auto &r : b.layout()->formats())
            s.formats += QStringLiteral("[%1+%2 %3]").arg(r.start).arg(r.length).arg(describe(r.format));
        s.paragraph = describe(b.blockFormat());
        if (const BlockDecor *d = EditorRig::decor(b)) {
            s.decor = QStringLiteral("t%1 c%2 d%3 f%4 %5 pipes%6 runs%7 clicks%8")
                          .arg(d->transcript)
                          .arg(d->codeBlock)
                          .arg(d->divider)
                          .arg(d->folded)
                          .arg(d->callout.name(QColor::HexArgb))
                          .arg(d->pipes.size())
                          .arg(d->runs.size())
                          .arg(d->clicks.size());
            // The counts above tell that something is missing; the runs themselves tell what moved
            // or changed colour.
            for (const DecorRun &r : d->runs)
                s.decor += QStringLiteral(" %1:%2+%3 %4 %5")
                               .arg(int(r.kind))
                               .arg(r.start)
                               .arg(r.length)
                               .arg(r.text)
                               .arg(r.color.name(QColor::HexArgb));
            for (const ClickRun &c : d->clicks)
                s.decor += QStringLiteral(" c%1:%2+%3 %4")
                               .arg(int(c.kind))
                               .arg(c.start)
                               .arg(c.length)
                               .arg(c.value);
        }
        s.visible = b.isVisible();
        out.append(s);
    }
    return out;
}

// Lets the event loop run the slices until none is left.
void finishThroughEvents(EditorRig &rig)
{
    // The limit turns slices that never end into a failure instead of a hanging test.
    QDeadlineTimer deadline(30000);
    while (rig.view.stylingPending() && !deadline.hasExpired())
        QCoreApplication::processEvents();
    // ASSERT needs a void function and leaves only this helper; the calling test goes on.
    ASSERT_FALSE(rig.view.stylingPending()) << "the slices ran to the end";
}

// Sliced styling against one pass over the whole text (the view's full restyle once nothing is
// pending), for the same text and caret.
void expectSameAsOnePass(EditorRig &rig, const std::string &what)
{
    // The sliced result has to be copied first, since the full restyle then overwrites it in the
    // same document. Call this only when no slice is pending, or unstyled lines would count as
    // differences.
    const QList<BlockStyle> sliced = styles(rig.doc());
    rig.view.reapplyStyling(true);
    const QList<BlockStyle> whole = styles(rig.doc());
    ASSERT_EQ(sliced.size(), whole.size());
    int differing = 0;
    // Stops after five differing lines, so that one wrong cut does not flood the output with the
    // rest of a long note.
    for (qsizetype i = 0; i < sliced.size() && differing < 5; ++i) {
        EXPECT_EQ(sliced[i], whole[i])
            << what << ": line " << i << " \"" << rig.block(int(i)).text().toStdString() << "\"";
        differing += sliced[i] == whole[i] ? 0 : 1;
    }
}

struct SliceRow
{
    // Used as the failure label and as the printed parameter.
    const char *name;
    QString text;
    // What happens before the slices are done, if anything.
    std::function<void(EditorRig &)> meanwhile;
};

// Keeps the printed parameter to the row's name instead of a dump of the object with its long
// text.
void PrintTo(const SliceRow &row, std::ostream *os)
{
    *os << row.name;
}

class EditorLoadSlices : public ::testing::TestWithParam<SliceRow>
{
};

TEST_P(EditorLoadSlices, EndsAsOnePassOverTheWholeNote)
{
    const SliceRow &row = GetParam();
    EditorRig rig;
    rig.load(row.text);
    // Without pending lines the row would compare one full pass with another and prove nothing
    // about slices.
    ASSERT_TRUE(rig.view.stylingPending()) << "a long note leaves lines for later";
    // An empty function means that nothing interferes. Otherwise it runs before the event loop
    // does, while slices are still due.
    if (row.meanwhile)
        row.meanwhile(rig);
    finishThroughEvents(rig);
    expectSameAsOnePass(rig, row.name);
}

// 402 lines from heading to end marker, long enough to reach over more than one stretch of
// styling.
const QString kTranscript = QStringLiteral("## Transkript\n")
    + lines(QStringLiteral("Speaker %1: and then we talked about the plan\n"), 400)
    + QStringLiteral("Speaker 1: end <!-- /transkript -->\n");

// The line a character of the text lies on, found by its text.
qsizetype positionOf(EditorRig &rig, const QString &needle, int skip = 0)
{
    // Starts at -1 so that the first search begins at 0. The result is a character offset, or -1
    // if the text is not found; `skip` is the number of earlier matches to pass over.
    qsizetype at = -1;
    for (int i = 0; i <= skip; ++i)
        at = rig.view.normalizedText().indexOf(needle, at + 1);
    return at;
}

INSTANTIATE_TEST_SUITE_P(Notes, EditorLoadSlices,
    ::testing::Values(SliceRow { "journal", journal(120) + kTranscript, nullptr },
        SliceRow { "code across the first cut",
            journal(8, 7,
                QStringLiteral("```\n") + lines(QStringLiteral("code %1\n"), 300) + QStringLiteral("```\n"))
                + journal(20),
            nullptr },
        SliceRow { "transcript in the middle", journal(30, 10, kTranscript) + journal(10), nullptr },
        SliceRow { "long callout",
            journal(9, 8, lines(QStringLiteral("> callout line %1\n"), 500)) + journal(10), nullptr },
        SliceRow { "typed near the start", journal(60),
            [](EditorRig &rig) {
                // Skipping two matches leads to task 1 of the third section, near the top of the
                // note.
                rig.caretAt(positionOf(rig, QStringLiteral("Task 1"), 2));
                rig.typeAtCaret(QStringLiteral("\n- [ ] new **task** "));
            } },
        SliceRow { "typed below the styled lines", journal(60) + kTranscript,
            [](EditorRig &rig) {
                rig.caretAt(positionOf(rig, QStringLiteral("Section 40")));
                rig.typeAtCaret(QStringLiteral("``` opened\n"));
            } },
        SliceRow { "line removed across a slice", journal(60),
            [](EditorRig &rig) {
                // Takes out sections 9 to 29 whole, 21 times 16 lines, through a document cursor
                // and not by typing. The lines still waiting for their styling move up by 336.
                QTextCursor c(&rig.doc());
                c.setPosition(int(positionOf(rig, QStringLiteral("## Section 9"))));
                c.setPosition(int(positionOf(rig, QStringLiteral("## Section 30"))), QTextCursor::KeepAnchor);
                c.removeSelectedText();
            } },
        SliceRow { "restyled whole in between", journal(60) + kTranscript,
            [](EditorRig &rig) { rig.view.reapplyStyling(true); } },
        SliceRow { "loaded before its window shows", journal(60) + kTranscript,
            [](EditorRig &rig) { rig.view.show(); } },
        SliceRow { "scrolled down first", journal(60) + kTranscript, [](EditorRig &rig) {
                      rig.view.show();
                      QScrollBar *bar = rig.view.verticalScrollBar();
                      bar->setValue(bar->maximum() / 2);
                  } }));

TEST(EditorLoadSlices, WhatTheViewShowsIsStyledBeforeTheRest)
{
    EditorRig rig;
    // Shown before the load, unlike in most rows above, so there is a viewport whose lines can be
    // styled first.
    rig.view.show();
    rig.load(journal(80));
    ASSERT_TRUE(rig.view.stylingPending());
    QScrollBar *bar = rig.view.verticalScrollBar();
    // No events are processed between this scroll and the checks below, so the shown lines must be
    // styled by the scroll itself and not by a later slice.
    bar->setValue(bar->maximum() / 2);
    ASSERT_TRUE(rig.view.stylingPending()) << "the slices below the shown lines are still due";
    // Every heading the viewport shows has its heading font.
    const QTextBlock first = rig.view.cursorForPosition(QPoint(0, 0)).block();
    const QTextBlock last = rig.view.cursorForPosition(QPoint(0, rig.view.viewport()->height())).block();
    int headings = 0;
    for (QTextBlock b = first; b.isValid() && b.blockNumber() <= last.blockNumber(); b = b.next()) {
        if (!b.text().startsWith(QStringLiteral("## ")))
            continue;
        ++headings;
        // Offset 4 lies in the title's word, behind the "## " marker, where the heading font
        // applies.
        const auto f = EditorRig::formatAt(b, 4);
        ASSERT_TRUE(f.has_value()) << b.text().toStdString();
        EXPECT_GT(f->font().pointSizeF(), StylerFonts::baseFont().pointSizeF()) << b.text().toStdString();
    }
    // Without this the loop would also pass over a stretch that holds no heading at all.
    EXPECT_GT(headings, 0) << "the viewport shows a section";
}

} // namespace
