#include "EditorRig.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::EditorRig;

namespace {

// A note with most of what the editor draws: headings, tasks with chips and status symbols, a
// table, a callout, code, a rule, a drawing embed and a folded transcript.
const char *const kRichNote = R"(# Weekly planning

Notes from **Monday** with a [link](https://example.org) and a [[Wiki note]].

## Tasks
- [ ] Call the printer >2026-12-15 10:00-10:30 !hoch
- [x] Send the invoice >2026-12-14
- [/] Draft the offer
- [-] Old idea

| Name | Role | Hours |
| ---- | ---- | ----- |
| Ada  | Lead | 12    |
| Bob  | Dev  | 30    |

> [!WARNING] Careful
> The server moves on Friday.

```
make install
```

---

![Plan](drawings/plan.png)

## Transkript
Speaker 1: Hello everybody.
Speaker 2: Let's start.


## After the meeting
Last line, below the folded transcript.
)";

TEST(EditorScreenshot, RichNoteRendersToAPicture)
{
    EditorRig rig;
    rig.view.resize(1000, 1100);
    rig.load(QString::fromUtf8(kRichNote));
    rig.view.show();
    QCoreApplication::processEvents();
    rig.caretAt(rig.doc().characterCount() - 1);
    QCoreApplication::processEvents();
    const QImage image = rig.view.grab().toImage();
    ASSERT_FALSE(image.isNull());
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath("editor-screenshot.png");
    ASSERT_TRUE(image.save(path));
    // Something besides the background was painted.
    const QRgb background = image.pixel(5, 5);
    int other = 0;
    for (int y = 0; y < image.height(); y += 7) {
        for (int x = 0; x < image.width(); x += 7)
            other += image.pixel(x, y) != background ? 1 : 0;
    }
    EXPECT_GT(other, 200);
}

// A callout above a transcript after the caret walked down through the note and back up, key by
// key as the user moves it: the callout keeps its box and bar on every line. The picture goes to
// build/screenshots/ for a person to look at.
TEST(EditorScreenshot, CalloutAboveATranscriptKeepsItsBoxWhileTheCaretMoves)
{
    EditorRig rig;
    rig.view.resize(900, 520);
    rig.load(QStringLiteral("Intro line\n"
                            "\n"
                            "Notes from the call.\n"
                            "\n"
                            "> [!WARNING] Careful\n"
                            "> The server moves on Friday.\n"
                            "> Keep the old one running.\n"
                            "Plain line above.\n"
                            "## Transkript\n"
                            "Speaker 1: Hello everybody.\n"
                            "Speaker 2: Let's start.\n"
                            "\n"
                            "\n"
                            "After the transcript.\n"
                            "Last line."));
    rig.view.show();
    rig.caretAt(0);
    QCoreApplication::processEvents();
    for (Qt::Key key : { Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down,
             Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up,
             Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up }) {
        QTest::keyClick(&rig.view, key);
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(rig.view.textCursor().blockNumber(), 0);

    const QString dir = QStringLiteral(MIRVO_BUILD_DIR "/screenshots");
    QDir().mkpath(dir);
    ASSERT_TRUE(rig.view.grab().toImage().save(dir + QStringLiteral("/editor-callout-above-transcript.png")));

    // The callout's bar runs down the left edge of the text: coloured on each callout line, the
    // editor's background on the blank line under the intro.
    const QImage viewport = rig.view.viewport()->grab().toImage();
    auto barPixel = [&](int block) {
        QTextCursor c(rig.block(block));
        const QRect caret = rig.view.cursorRect(c);
        return viewport.pixelColor(caret.left() + 1, caret.center().y());
    };
    const QColor background = barPixel(1);
    for (int block : { 4, 5, 6 }) {
        const QColor bar = barPixel(block);
        EXPECT_GT(std::abs(bar.red() - background.red()) + std::abs(bar.green() - background.green())
                + std::abs(bar.blue() - background.blue()),
            60)
            << "no callout bar beside line " << block;
    }
}

} // namespace
