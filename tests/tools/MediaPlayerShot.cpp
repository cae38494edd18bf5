// Photographs the question before a recording is played for the first time, on a real X server
// (run under Xvfb), in German: three players of MPEG-4 audio installed in a temporary data folder,
// a link to a recording opened, and the question it asks. It is answered "Abbrechen" afterwards.
// Writes OUT_DIR/media-player.png and prints the picture's size.
//   mirvo_media_player_shot OUT_DIR
#include "ShotState.h"
#include "support/TestEnv.h"
#include "ui/recording/MediaPlayerChoice.h"
#include "ui/recording/MediaPlayerQuestion.h"

#include <QApplication>
#include <QComboBox>
#include <QIcon>
#include <QPushButton>

#include <cstdio>
#include <tuple>

using namespace mirvo;

int main(int argc, char **argv)
{
    const shot::GermanShotApp app(argc, argv);
    const auto &file = app.target();
    if (!file)
        return 2;
    const QString out = *file + QStringLiteral("/media-player.png");

    test::TempHome home;
    test::ScopedEnv dataDirs("XDG_DATA_DIRS", home.filePath("share").toUtf8() + ":/usr/share");
    test::ScopedEnv configDirs("XDG_CONFIG_DIRS", home.filePath("etc").toUtf8());
    const QString apps = home.filePath("share/applications/");
    // Each named once here; the system's own entries, if any play MPEG-4 audio, join them.
    for (const auto &[id, name, icon] :
        { std::tuple { "shot-rhythm.desktop", "Rhythmbox", "audio-x-generic" },
            std::tuple { "shot-totem.desktop", "Videos", "video-x-generic" },
            std::tuple { "shot-mpv.desktop", "mpv Media Player", "multimedia-player" } }) {
        test::writeFile(apps + id,
            QByteArray("[Desktop Entry]\nType=Application\nName=") + name + "\nIcon=" + icon
                + "\nExec=true %U\nMimeType=audio/mp4;\n");
    }
    home.write(".config/mimeapps.list", "[Default Applications]\naudio/mp4=shot-totem.desktop\n");
    const QString vault = home.filePath("Vault");
    test::writeFile(vault + "/Besprechung 2026-07-20.m4a", "x");
    shot::ShotState shotState(vault);

    QWidget backdrop;
    shot::paintBackdrop(backdrop);
    shot::showAtOrigin(backdrop, QSize(640, 360));
    QString size;
    MediaPlayerChoice::setAskHook([&](MediaPlayerQuestion &question) {
        question.show();
        question.move((640 - question.width()) / 2, (360 - question.height()) / 2);
        shot::settle(1500);
        size = shot::shootNow(question, out);
        question.cancelButton().click();
    });
    MediaPlayerChoice::openLinkTarget(
        shotState.state(), QUrl::fromLocalFile(vault + "/Besprechung 2026-07-20.m4a"), &backdrop);
    std::printf("%s\n", qPrintable(size));
    return size.isEmpty() ? 1 : 0;
}
