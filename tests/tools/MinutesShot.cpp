// Photographs a note with a minutes block above its transcript on a real X server (run under
// Xvfb), in English and in German, the block made from a model's answer the way a run makes it.
// Writes OUT_DIR/minutes-block.png and OUT_DIR/minutes-block-de.png and prints each picture's name.
//   mirvo_minutes_shot OUT_DIR
#include "recording/minutes/MinutesBlock.h"
#include "ui/editor/view/CheckboxTextView.h"

#include "ShotSupport.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

using namespace mirvo;

namespace {

const QString kAnswer
    = QString::fromUtf8("**TOPICS:**\n- Venue for the spring offsite\n- Budget for the next quarter\n"
                        "DECISIONS:\n- Bonn is the venue\nOPEN ITEMS:\n- Anna books the rooms by Friday\n"
                        "- Who pays the travel?");

QString note()
{
    return QStringLiteral("# Weekly sync\n\nAgenda for Tuesday with the product team.\n\n")
        + MinutesBlock::block(QStringLiteral("1765875900000"), MinutesBlock::sections(kAnswer))
        + QString::fromUtf8(
            "\n\n### Transcript\n\n_Recording from 16.12.2026, 09:05 · Duration 12:41_\n\n"
            "Good morning. We should settle the venue for the offsite today; Bonn has the rooms "
            "and the train connections. Anna will book them by Friday. The travel budget is still "
            "open. <!-- /transkript -->\n");
}

void shoot(CheckboxTextView &view, const QString &file)
{
    view.loadNote(note());
    shot::settle(700);
    shot::grab(view, view.geometry(), file);
    std::printf("%s\n", qPrintable(file));
}

} // namespace

int main(int argc, char **argv)
{
    test::TempHome home;
    QTemporaryDir tmp;
    test::ScopedEnv tmpEnv("TMPDIR", tmp.path().toUtf8());
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);

    CheckboxTextView view;
    view.resize(860, 620);
    view.move(0, 0);
    view.show();
    view.activateWindow();
    shoot(view, out + QStringLiteral("/minutes-block.png"));
    shot::speakGerman();
    shoot(view, out + QStringLiteral("/minutes-block-de.png"));
    return 0;
}
