// "Convert tasks to notes…" in the note header's properties menu: it asks first, with the count
// and the folder, and only "Convert" turns the note's task lines into task notes.
#include "../UiRig.h"

#include "core/appstate/OpenNote.h"
#include "core/appstate/StatusModel.h"
#include "ui/notepane/EditorPane.h"
#include "ui/notepane/NoteHeader.h"
#include "ui/notepane/PropertiesMenu.h"
#include "ui/shell/EditorPortsOf.h"
#include "ui/shell/PanePorts.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::readFile;
using mirvo::test::UiRig;
using mirvo::test::waitFor;

namespace {

// Answers the next modal message box by the button with the text; keeps what it showed.
class Answer : public QObject
{
public:
    // The box is expected to run its own event loop inside trigger(), so an Answer has to exist
    // before the action is triggered. Its timer then fires within that inner loop and presses the
    // button, after which trigger() returns to the test.
    explicit Answer(const QString &button)
    {
        connect(&m_poll, &QTimer::timeout, this, [this, button] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            // One object answers one box: polling ends here, before the click, so a later box
            // needs a new Answer.
            m_poll.stop();
            // The texts are copied before any button is pressed, because the click ends the box
            // and the test reads them afterwards.
            text = box->text();
            informative = box->informativeText();
            defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
            for (QAbstractButton *b : box->buttons())
                buttons << b->text();
            // A second loop, so that the list of labels is complete before the click. The label
            // must match exactly, as the polling has already stopped.
            for (QAbstractButton *b : box->buttons()) {
                if (b->text() == button)
                    b->click();
            }
        });
        m_poll.start(10);
    }
    QString text;
    QString informative;
    QString defaultButton;
    QStringList buttons;

private:
    QTimer m_poll;
};

TEST(PropertiesMenuConvert, AsksAndConvertsOnlyOnConvert)
{
    UiRig rig;
    // One open and one done task: both count, which gives the 2 in the question, while the heading
    // does not.
    const QByteArray text = "# Woche\n- [ ] Eins\n- [x] Zwei\n";
    const QString note = rig.put("Woche.md", text);
    rig.start();
    EditorPane pane(notePanePortsOf(*rig.state));
    pane.resize(900, 700);
    pane.show();
    (void)QTest::qWaitForWindowExposed(&pane);
    rig.state->note().open(note);
    PropertiesMenu &menu = pane.header().propertiesMenu();
    menu.follow();
    // Triggering a disabled action does nothing, so no box would come up and the checks below
    // would compare empty texts.
    ASSERT_TRUE(menu.convertTasks().isEnabled());

    {
        // The block ends this Answer and its timer before the one that presses "Convert" starts.
        Answer cancel("Cancel");
        menu.convertTasks().trigger();
        EXPECT_EQ(cancel.text, "Convert 2 tasks to notes?");
        EXPECT_EQ(cancel.informative,
            "Every line becomes a note in “Aufgaben” with status, date, time and priority in the "
            "frontmatter. This "
            "note keeps a link without a checkbox for each task.");
        EXPECT_EQ(cancel.buttons, QStringList({ "Convert", "Cancel" }));
        EXPECT_EQ(cancel.defaultButton, "Convert");
        EXPECT_EQ(readFile(note), text);
    }
    {
        Answer convert("Convert");
        menu.convertTasks().trigger();
        EXPECT_EQ(readFile(note), "# Woche\n- [[Eins]]\n- [[Zwei]]\n");
        EXPECT_EQ(rig.state->status().text(), "2 tasks converted to notes.");
    }
    // Converting can leave a planning run going; it is awaited here, before the pane and the rig
    // are torn down.
    EXPECT_TRUE(waitFor([&] { return !rig.state->planning().isRunning(); }));
}

} // namespace
