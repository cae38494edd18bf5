// Photographs the editor's completion list over a note on a real X server (run under Xvfb): the
// slash command list, then the note list after "[[". Writes OUT_DIR/completion-slash.png and
// OUT_DIR/completion-notes.png and prints the list's place on screen for each.
//   mirvo_completion_shot OUT_DIR
#include "ui/editor/input/CompletionPopup.h"
#include "ui/editor/input/EditorCompletion.h"
#include "ui/editor/view/CheckboxTextView.h"

#include "ShotSupport.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QScreen>
#include <QTextBlock>
#include <QTimer>

#include <cstdio>

using namespace mirvo;

namespace {

// Sends one key press per character, with key code 0 and the character only as the event's text,
// and no release. sendEvent returns after the view has handled the press, so "[[" reaches it as
// two separate steps, in order, as from a keyboard.
void type(QWidget &view, const QString &keys)
{
    for (const QChar c : keys) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(&view, &press);
    }
}

// Lets the X server draw what was shown, then photographs the screen.
void shoot(CheckboxTextView &view, const QString &file)
{
    shot::settle(600);
    const QWidget *panel = view.completion().popup().panel();
    // The 1 or 0 after the file name tells whether the panel was visible; x, y, width and height
    // follow.
    std::printf("%s %d %d %d %d %d\n", qPrintable(file), panel->isVisible() ? 1 : 0, panel->x(), panel->y(),
        panel->width(), panel->height());
    // Window 0 stands for the whole screen, so a list that lies in a window of its own is in the
    // picture too.
    view.screen()->grabWindow(0).save(file);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);

    QList<NoteMeta> notes;
    for (const char *name : { "Projekt Atlas", "Pröjekt Beta", "Project notes 2026", "Weekly review",
             "Übersicht", "Journal", "Ideen" }) {
        NoteMeta n;
        n.name = QString::fromUtf8(name);
        // Names with a capital P go into a subfolder: "Projekt Atlas" becomes
        // /vault/Projects/Projekt Atlas.md, "Journal" becomes /vault/Journal.md.
        n.url = QStringLiteral("/vault/")
            + (n.name.startsWith(u'P') ? QStringLiteral("Projects/") : QString()) + n.name
            + QStringLiteral(".md");
        notes.append(n);
    }
    // QString's < compares code units, not by a language's rules, so "Übersicht" ends up last,
    // behind "Weekly review".
    std::sort(
        notes.begin(), notes.end(), [](const NoteMeta &a, const NoteMeta &b) { return a.name < b.name; });

    CheckboxTextView view;
    EditorCompletion::Sources sources;
    // Hands out the address of the local list, which therefore has to outlive the view; being
    // declared before it, the list is destroyed after it.
    sources.notes = [&notes] { return &notes; };
    view.completion().setSources(std::move(sources));
    view.setWindowTitle(QStringLiteral("Mirvo"));
    view.resize(900, 620);
    view.move(60, 40);
    view.loadNote(QStringLiteral("# Weekly planning\n"
                                 "\n"
                                 "Notes from Monday's call with the team.\n"
                                 "\n"
                                 "- [ ] Send the minutes >2026-07-14\n"
                                 "- [x] Book the room\n"
                                 "\n"
                                 "\n"
                                 "More thoughts below.\n"));
    view.show();
    view.activateWindow();
    view.setFocus();

    // Blocks count from 0, so 6 is the first of the two empty lines below "Book the room".
    QTextCursor c(view.document()->findBlockByNumber(6));
    view.setTextCursor(c);
    type(view, QStringLiteral("/"));
    shoot(view, out + QStringLiteral("/completion-slash.png"));

    // Backspace goes out while the cursor stands behind the slash; without it the next text would
    // read "/See [[pro".
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &escape);
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &back);
    // The query is in lower case while the names begin with "Pro" or "Prö", so the picture also
    // shows how case and umlaut are matched.
    type(view, QStringLiteral("See [[pro"));
    shoot(view, out + QStringLiteral("/completion-notes.png"));
    return 0;
}
