// Photographs a note with the inline recording box on a real X server (run under Xvfb): waiting
// to record, then recording with a level strip fed by a stand-in sound server, then the same in
// German. Writes OUT_DIR/recording-box-ready.png, OUT_DIR/recording-box-recording.png and
// OUT_DIR/recording-box-recording-de.png and prints, for each, the picture and the box's place in
// it.
//   mirvo_recording_box_shot OUT_DIR
#include "recording/capture/AudioRecorder.h"
#include "ui/editor/view/CheckboxTextView.h"
#include "ui/recording/RecordingBoxView.h"

#include "ShotSupport.h"
#include "support/TestEnv.h"
#include "ui/recording/ToneCapture.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

using namespace mirvo;

namespace {

const QString kNote = QStringLiteral("# Weekly sync\n"
                                     "\n"
                                     "Agenda for Tuesday with the product team.\n"
                                     "\n"
                                     "- [ ] Budget for the next quarter\n"
                                     "- [ ] Hiring plan\n"
                                     "\n"
                                     "\n"
                                     "Decisions go below the recording.\n");

// Prints the file, 1 or 0 for a visible box, then its x, y, width and height. The position is
// relative to the view, and the picture covers exactly the view, so the numbers can be used as
// pixel places in it. Without a box they are all 0.
void shoot(CheckboxTextView &view, const QString &file)
{
    shot::settle(700);
    const RecordingBoxView *box = view.recordingBox();
    const QPoint at = box ? box->mapTo(&view, QPoint(0, 0)) : QPoint();
    std::printf("%s %d %d %d %d %d\n", qPrintable(file), box && box->isVisible() ? 1 : 0, at.x(), at.y(),
        box ? box->width() : 0, box ? box->height() : 0);
    shot::grab(view, view.geometry(), file);
}

// A voice that rises and falls, then a quiet stretch.
void speak(test::ToneCapture &backend, RecordingBoxView &box)
{
    // One feed and one tick per level, so that the whole strip gets fresh values. The squared
    // product lies between 0 and 1, which keeps the amplitude within 0.04 and 0.34: i = 0 gives
    // 0.04, i = 4 about 0.094.
    for (int i = 0; i < RecordingBoxView::kLevelCount; ++i) {
        const float amplitude = float(0.04 + 0.3 * std::pow(std::sin(i * 0.37) * std::sin(i * 0.11), 2));
        backend.feed(1, 4800, amplitude);
        box.tick();
    }
    // Quieter than the lowest amplitude of the loop, and followed by a single tick.
    backend.feed(600, 4800, 0.02f);
    box.tick();
}

} // namespace

int main(int argc, char **argv)
{
    test::TempHome home;
    QTemporaryDir tmp;
    test::ScopedEnv tmpEnv("TMPDIR", tmp.path().toUtf8());
    QApplication app(argc, argv);
    // Checked after QApplication is built, because it takes Qt's own options out of argc and argv.
    if (argc < 2)
        return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);

    test::ToneCapture backend;
    RecordingLog log;
    AudioRecorder recorder(backend, log);

    // Declared after the recorder, so it is destroyed first and its box never outlives the
    // recorder it was given.
    CheckboxTextView view;
    view.resize(860, 560);
    view.move(0, 0);
    view.loadNote(kNote);
    view.show();
    view.activateWindow();
    view.setFocus();
    const QDateTime startedAt(QDate(2026, 12, 16), QTime(9, 5));

    view.setTextCursor(QTextCursor(view.document()->findBlockByNumber(7)));
    view.insertReadyRecordingBlock(QStringLiteral("1765875900000"));
    shoot(view, out + QStringLiteral("/recording-box-ready.png"));

    // A result that tests true counts as failure; the ready picture has been written by then.
    if (recorder.start(false, std::nullopt))
        return 3;
    view.recordingBox()->setRecorder(&recorder);
    view.markRecordingBoxStarted(startedAt);
    speak(backend, *view.recordingBox());
    shoot(view, out + QStringLiteral("/recording-box-recording.png"));
    // Ends the first recording so that the same recorder can start again for the German picture.
    recorder.stop();

    shot::speakGerman();
    view.hideRecordingBox();
    view.loadNote(kNote);
    view.setTextCursor(QTextCursor(view.document()->findBlockByNumber(7)));
    view.insertReadyRecordingBlock(QStringLiteral("1765875900001"));
    if (recorder.start(false, std::nullopt))
        return 3;
    view.recordingBox()->setRecorder(&recorder);
    view.markRecordingBoxStarted(startedAt);
    speak(backend, *view.recordingBox());
    shoot(view, out + QStringLiteral("/recording-box-recording-de.png"));
    recorder.stop();
    return 0;
}
