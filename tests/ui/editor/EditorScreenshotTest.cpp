#include "EditorRig.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>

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

} // namespace
