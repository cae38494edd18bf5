/*
 * Decides how a link is opened, trying the routes in order. A local audio or video file goes to
 * the stored player if that is still among the players for its type, else to the question when
 * there are players to offer. Other links, and media files without any player, go to the desktop's
 * opener. Both player routes end in play(), whose result is passed back to the caller.
 */
#include "ui/recording/MediaPlayerChoice.h"

#include "core/appstate/ConfigPort.h"
#include "core/config/Config.h"
#include "platform/desktop/LinkOpener.h"
#include "ui/recording/MediaPlayerQuestion.h"

#include <QCheckBox>

#include <algorithm>
#include <utility>

namespace mirvo {

namespace {

using platform::MediaApps;

// One hook for the whole process, empty until set. It is returned by reference so that setAskHook
// can exchange it in place.
MediaPlayerChoice::AskHook &askSlot()
{
    static MediaPlayerChoice::AskHook hook;
    return hook;
}

// Asks and plays; true unless the chosen player could not be started.
bool ask(ConfigPort &config, const QUrl &file, const QList<MediaPlayerChoice::MediaPlayer> &players,
    QWidget *parent)
{
    MediaPlayerQuestion question(players, parent);
    // Both ways leave their answer in the question's result. A dialog's result starts as rejected,
    // so a hook that clicks nothing counts as a cancel.
    if (const MediaPlayerChoice::AskHook &hook = askSlot())
        hook(question);
    else
        question.exec();
    if (question.result() != QDialog::Accepted)
        return true;
    const MediaPlayerChoice::MediaPlayer player = question.chosen();
    if (question.alwaysUse().isChecked()) {
        // Works on a copy and hands it over before playing, so the choice is kept even if the
        // player then fails to start.
        Config changed = config.config();
        changed.mediaPlayerBundleID = player.id;
        config.setConfig(changed);
        // The choice holds for this run when this fails; the file gets it with the next change
        // that saves.
        (void)changed.save();
    }
    return MediaPlayerChoice::play(file, player);
}

} // namespace

bool MediaPlayerChoice::openLinkTarget(ConfigPort &config, const QUrl &url, QWidget *parent)
{
    if (url.isLocalFile() && MediaApps::isAudioVisual(MediaApps::mimeTypeOf(url.toLocalFile()))) {
        const QList<MediaPlayer> players = mediaPlayers(url);
        if (const std::optional<QString> &stored = config.config().mediaPlayerBundleID) {
            const auto it = std::find_if(players.cbegin(), players.cend(),
                [&stored](const MediaPlayer &p) { return p.id == *stored; });
            // A stored id that matches no player is left in the configuration and falls through to
            // the question.
            if (it != players.cend())
                return play(url, *it);
        }
        if (!players.isEmpty())
            return ask(config, url, players, parent);
    }
    return platform::LinkOpener::open(url);
}

QList<MediaPlayerChoice::MediaPlayer> MediaPlayerChoice::mediaPlayers(const std::optional<QUrl> &file)
{
    const QString type = file ? MediaApps::mimeTypeOf(file->toLocalFile()) : QStringLiteral("audio/mp4");
    return MediaApps::forMimeType(type);
}

bool MediaPlayerChoice::play(const QUrl &file, const MediaPlayer &player)
{
    return MediaApps::launch(player, file.toLocalFile());
}

MediaPlayerChoice::AskHook MediaPlayerChoice::setAskHook(AskHook hook)
{
    // Returning the old hook lets a caller put it back afterwards.
    return std::exchange(askSlot(), std::move(hook));
}

} // namespace mirvo
