// The drawing window: a click on a drawing embed in the editor opens the drawing in the one
// window of the process; a path that names no picture inside the vault opens nothing and says so.
#include "DrawingRig.h"

#include "core/appstate/OpenNote.h"
#include "core/appstate/StatusModel.h"
#include "ui/editor/view/CheckboxTextView.h"
#include "ui/editor/view/EditorHost.h"
#include "ui/notepane/DrawingPreview.h"
#include "ui/notepane/DrawingWindow.h"
#include "ui/notepane/EditorPane.h"
#include "ui/shell/EditorPortsOf.h"
#include "ui/shell/PanePorts.h"

#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::DrawingRig;

namespace {

const char kNote[] = "# Skizzen\n\nErster Entwurf ![Skizze](Zeichnungen/Skizze.png) vom Montag\n\n"
                     "![Plan](Zeichnungen/Plan.jpg)\n\n![Fehlt](Zeichnungen/Fehlt.png)\n";

// The note open in a shown pane, so that the editor lays it out and takes real clicks.
struct PreviewRig : DrawingRig
{
    QString skizze = putImage("Zeichnungen/Skizze.png", QColor("#2864F0"), { 300, 200 });
    QString plan = putImage("Zeichnungen/Plan.jpg", QColor("#34BFA3"), { 200, 300 });
    QString note = put("Skizzen.md", kNote);
    AppState &state = start();
    EditorPane pane { notePanePortsOf(state) };
    CheckboxTextView &editor = *EditorHost::shared().view(editorPortsOf(state));

    PreviewRig()
    {
        pane.resize(900, 700);
        pane.show();
        state.note().open(note);
    }

    // A click in the middle of the first character of `word` in the editor; whether the click
    // was taken as a drawing's.
    void clickOn(const QString &word)
    {
        const qsizetype at = editor.normalizedText().indexOf(word);
        ASSERT_GE(at, 0) << word.toStdString();
        QTextCursor c(editor.document());
        c.setPosition(int(at));
        const QRect caret = editor.cursorRect(c);
        const int width = QFontMetrics(c.charFormat().font()).horizontalAdvance(word.at(0));
        QTest::mouseClick(editor.viewport(), Qt::LeftButton, Qt::NoModifier,
            QPoint(caret.x() + std::max(1, width / 2), caret.center().y()));
    }

    qsizetype caret() const { return editor.textCursor().position(); }
};

TEST(DrawingPreview, AClickOnAnEmbedOpensTheDrawingAndASecondReusesTheWindow)
{
    PreviewRig rig;
    const qsizetype caretBefore = rig.caret();
    rig.clickOn("Skizze]");
    DrawingWindow *window = DrawingWindow::existing();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // On a screen smaller than its first size (the test screen is 800 × 600) it lies wholly on it.
    EXPECT_TRUE(window->screen()->availableGeometry().contains(window->frameGeometry()))
        << window->frameGeometry().width() << "x" << window->frameGeometry().height();
    EXPECT_EQ(window->windowTitle(), "Zeichnungen/Skizze.png");
    ASSERT_NE(window->preview(), nullptr);
    EXPECT_EQ(window->preview()->title(), "Zeichnungen/Skizze.png");
    EXPECT_EQ(window->preview()->image().size(), QSize(300, 200));
    // The embed keeps its looks: the caret stayed where it was.
    EXPECT_EQ(rig.caret(), caretBefore);

    rig.clickOn("Plan]");
    EXPECT_EQ(DrawingWindow::existing(), window);
    EXPECT_EQ(window->windowTitle(), "Zeichnungen/Plan.jpg");
    EXPECT_EQ(window->preview()->title(), "Zeichnungen/Plan.jpg");
    EXPECT_EQ(window->preview()->image().size(), QSize(200, 300));
    EXPECT_EQ(window->findChildren<DrawingPreview *>().size(), 1);

    // Closed, it only hides; the next drawing shows it again.
    window->close();
    rig.clickOn("Skizze]");
    EXPECT_EQ(DrawingWindow::existing(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Zeichnungen/Skizze.png");
}

TEST(DrawingPreview, AClickBesideAnEmbedPlacesTheCaret)
{
    PreviewRig rig;
    rig.state.status().setText("");
    rig.clickOn("Entwurf");
    EXPECT_EQ(rig.caret(), rig.editor.normalizedText().indexOf("Entwurf"));
    EXPECT_EQ(rig.state.status().text(), "");
}

TEST(DrawingPreview, AClickOnTheEmbedOfAMissingFileReportsItAndOpensNothing)
{
    PreviewRig rig;
    DrawingWindow *before = DrawingWindow::existing();
    const QString titleBefore = before ? before->windowTitle() : QString();
    const qsizetype caretBefore = rig.caret();
    rig.clickOn("Fehlt]");
    EXPECT_EQ(rig.state.status().text(), "Drawing not found: Zeichnungen/Fehlt.png");
    EXPECT_EQ(DrawingWindow::existing(), before);
    if (before) {
        EXPECT_EQ(before->windowTitle(), titleBefore);
    }
    EXPECT_EQ(rig.caret(), caretBefore);
}

TEST(DrawingPreview, OnlyCharactersOfAnEmbedCount)
{
    PreviewRig rig;
    const QString text = rig.editor.normalizedText();
    EXPECT_FALSE(rig.editor.showDrawingPreview(text.indexOf("Entwurf")));
    EXPECT_FALSE(rig.editor.showDrawingPreview(text.size()));
    EXPECT_FALSE(rig.editor.showDrawingPreview(-1));
    EXPECT_TRUE(rig.editor.showDrawingPreview(text.indexOf("[Plan]")));
    EXPECT_EQ(DrawingWindow::existing()->windowTitle(), "Zeichnungen/Plan.jpg");
}

struct NotFoundCase
{
    const char *name;
    // The embed's path; "OUTSIDE" stands for the absolute path of a picture beside the vault.
    const char *path;
};

class DrawingNotFoundTest : public ::testing::TestWithParam<NotFoundCase>
{
};

// A path from a note's text that names no picture inside the vault is no drawing, even when a
// picture exists at the place it leads to outside.
TEST_P(DrawingNotFoundTest, ReportsThePathAndOpensNoWindow)
{
    DrawingRig rig;
    const QString outside = rig.home.write("Privat/Geheim.png", QByteArray());
    {
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(outside, "PNG"));
    }
    rig.put("Kaputt.png", "no picture");
    rig.putImage("Heimlich.png");
    ASSERT_TRUE(QFile::link(outside, rig.vault + "/Verweis.png"));
    ASSERT_TRUE(QFile::link(rig.home.filePath("Privat"), rig.vault + "/Privat"));
    AppState &state = rig.start();

    DrawingWindow *before = DrawingWindow::existing();
    const QString titleBefore = before ? before->windowTitle() : QString();
    const QString path = QString::fromUtf8(GetParam().path).replace("OUTSIDE", outside);
    DrawingWindow::present(state.vault(), state.status(), path);
    EXPECT_EQ(state.status().text(), "Drawing not found: " + path);
    EXPECT_EQ(DrawingWindow::existing(), before);
    if (before) {
        EXPECT_EQ(before->windowTitle(), titleBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, DrawingNotFoundTest,
    ::testing::Values(NotFoundCase { "Missing", "Zeichnungen/Fehlt.png" },
        NotFoundCase { "NoPicture", "Kaputt.png" }, NotFoundCase { "Folder", "Zeichnungen" },
        NotFoundCase { "Empty", "" }, NotFoundCase { "UpAndOut", "../Privat/Geheim.png" },
        NotFoundCase { "UpAndBackIn", "../Vault/../Privat/Geheim.png" },
        NotFoundCase { "Absolute", "OUTSIDE" }, NotFoundCase { "HomeFolder", "~/Privat/Geheim.png" },
        NotFoundCase { "LinkToAFileOutside", "Verweis.png" },
        NotFoundCase { "LinkToAFolderOutside", "Privat/Geheim.png" }),
    [](const auto &row) { return std::string(row.param.name); });

struct FoundCase
{
    const char *name;
    const char *path;
};

class DrawingFoundTest : public ::testing::TestWithParam<FoundCase>
{
};

TEST_P(DrawingFoundTest, APathThatStaysInsideTheVaultOpens)
{
    DrawingRig rig;
    rig.putImage("Zeichnungen/Skizze.png", QColor("#2864F0"), { 64, 48 });
    rig.put("Zeichnungen/Alt/x.md", "# x\n");
    ASSERT_TRUE(QFile::link(rig.vault + "/Zeichnungen/Skizze.png", rig.vault + "/Verweis.png"));
    AppState &state = rig.start();
    rig.state->status().setText("");
    DrawingWindow::present(state.vault(), state.status(), GetParam().path);
    EXPECT_EQ(state.status().text(), "");
    ASSERT_NE(DrawingWindow::existing(), nullptr);
    EXPECT_EQ(DrawingWindow::existing()->windowTitle(), GetParam().path);
    EXPECT_EQ(DrawingWindow::existing()->preview()->image().size(), QSize(64, 48));
}

INSTANTIATE_TEST_SUITE_P(Rows, DrawingFoundTest,
    ::testing::Values(FoundCase { "Plain", "Zeichnungen/Skizze.png" },
        FoundCase { "DotsThatStayInside", "Zeichnungen/Alt/../Skizze.png" },
        FoundCase { "LinkInsideTheVault", "Verweis.png" }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(DrawingPreview, TheWindowFitsTheDrawingAboveItsCaption)
{
    QImage image(400, 100, QImage::Format_RGB32);
    image.fill(Qt::blue);
    DrawingPreview preview(image, "Zeichnungen/Breit.png");
    preview.resize(DrawingWindow::kWidth, DrawingWindow::kHeight);
    preview.show();
    const QRect room = preview.imageRect();
    EXPECT_EQ(room.left(), 12);
    EXPECT_EQ(room.top(), 12);
    EXPECT_EQ(room.width(), DrawingWindow::kWidth - 24);
    EXPECT_GT(room.height(), DrawingWindow::kHeight / 2);
    EXPECT_EQ(preview.minimumSize(), QSize(480, 360));
    // The picture's middle is the drawing's colour; the room beside the fitted picture is not.
    const QImage shot = preview.grab().toImage();
    EXPECT_EQ(shot.pixelColor(room.center()), QColor(Qt::blue));
    EXPECT_NE(shot.pixelColor(room.center().x(), room.top() + 20), QColor(Qt::blue));
}

} // namespace
