// Photographs the recordings library on a real X server (run under Xvfb), in German, over a
// temporary vault with recordings of every status: in its own window while no speech model is
// installed (so the suggestion card shows), with two rows selected; and inline in the note pane
// once a model is there. Writes OUT_DIR/recordings-window.png and OUT_DIR/recordings-inline.png
// and prints the pictures' sizes.
//   mirvo_recordings_library_shot OUT_DIR
#include "ShotState.h"
#include "core/appstate/Navigation.h"
#include "core/calendar/ServiceTestSupport.h"
#include "support/AacTone.h"
#include "ui/notepane/EditorPane.h"
#include "ui/recording/RecordingsLibraryView.h"
#include "ui/recording/RecordingsWindowController.h"
#include "ui/shell/EditorPortsOf.h"
#include "ui/shell/PanePorts.h"
#include "ui/shell/RecordingPortsOf.h"

#include <QApplication>
#include <QFileInfo>
#include <QVBoxLayout>

#include <cstdio>

using namespace mirvo;

namespace {

void selectNamed(RecordingsLibraryView &view, const QStringList &names)
{
    QList<int> rows;
    for (int row = 0; row < view.items().size(); ++row) {
        if (names.contains(QFileInfo(view.items().at(row).url).fileName()))
            rows.append(row);
    }
    view.select(rows);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const auto file = shot::germanShotFile(argc, argv);
    if (!file)
        return 2;
    const QString out = *file;

    test::ServiceHome home;
    const QString vault = home.home.filePath("Vault");
    const auto note = [&vault](const QString &name, const QByteArray &text) {
        test::writeFile(vault + u'/' + name + QStringLiteral(".md"), text);
    };
    const auto tone = [&vault](const QString &name, double seconds) {
        test::writeAacTone(vault + u'/' + name + QStringLiteral(".m4a"), seconds, 16000);
    };
    note("Projekt Kickoff", "# Projekt Kickoff\n\nAgenda.\n");
    tone("Projekt Kickoff", 14);
    note("Meetings/Team-Weekly",
        "# Team-Weekly\n\n## Transkript\n\n_Aufgenommen 10:00 · [Aufnahme anhören](Team-Weekly.m4a)_\n");
    tone("Meetings/Team-Weekly", 65);
    note("Meetings/Kundengespräch Müller & Söhne – Angebot Sommerkampagne", "# Kundengespräch\n");
    tone("Meetings/Kundengespräch Müller & Söhne – Angebot Sommerkampagne", 8);
    tone("Meetings/Kundengespräch Müller & Söhne – Angebot Sommerkampagne (2)", 3);
    tone("Archiv/2024/Q3/Interviews/Alte Sprachnotiz", 5);
    note("1-on-1 Lea", "# 1-on-1\n\n## Transcript\n\n[Listen to recording](1-on-1%20Lea.m4a)\n");
    tone("1-on-1 Lea", 22);

    shot::ShotState shotState(vault);
    AppState &state = shotState.state();

    RecordingsWindowController::shared().show(recordingPortsOf(state, nullptr));
    QWidget *window = RecordingsWindowController::shared().window();
    window->move(0, 0);
    RecordingsLibraryView *view = RecordingsWindowController::shared().view();
    shot::settle(300);
    selectNamed(*view, { QStringLiteral("Projekt Kickoff.m4a"), QStringLiteral("Alte Sprachnotiz.m4a") });
    shot::shootInside(*window, out + QStringLiteral("/recordings-window.png"));
    window->close();

    // With a model installed the card gives its room back.
    test::writeFile(home.home.filePath(".local/share/mirvo/models/ggml-large-v3-turbo-q5_0.bin"), "model");
    QWidget pane;
    auto *layout = new QVBoxLayout(&pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new EditorPane(notePanePortsOf(state), &pane));
    shot::showAtOrigin(pane, QSize(760, 460));
    state.navigation().setBrowseScope(BrowseScope::of(BrowseScope::Kind::recordings));
    if (auto *inlineView = pane.findChild<RecordingsLibraryView *>())
        selectNamed(*inlineView, { QStringLiteral("Team-Weekly.m4a") });
    shot::shootInside(pane, out + QStringLiteral("/recordings-inline.png"));
    return 0;
}
