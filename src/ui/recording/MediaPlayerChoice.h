#pragma once

#include "platform/desktop/MediaApps.h"

#include <QList>
#include <QUrl>

#include <functional>
#include <optional>

class QWidget;

namespace mirvo {

class ConfigPort;
class MediaPlayerQuestion;

// Where a clicked link goes. Audio and video files play with the player the user picked once
// (the configuration's mediaPlayerBundleID holds its desktop file id); the first time, or when
// that player is gone, the user is asked. Everything else goes to the desktop's opener.
class MediaPlayerChoice
{
public:
    using MediaPlayer = platform::MediaApps::App;
    // Answers the question in place of the user: it is given the question, not shown, and clicks
    // one of its buttons (or none, which counts as "Cancel").
    using AskHook = std::function<void(MediaPlayerQuestion &)>;

    MediaPlayerChoice() = delete;

    // False when nothing could be started: the opener failed, or the player's command line is
    // unusable. Cancelling the question is no failure.
    static bool openLinkTarget(ConfigPort &config, const QUrl &url, QWidget *parent = nullptr);
    // The players of the file's type, or of MPEG-4 audio without a file; the desktop's default first.
    static QList<MediaPlayer> mediaPlayers(const std::optional<QUrl> &file = std::nullopt);
    static bool play(const QUrl &file, const MediaPlayer &player);

    // Replaces asking until it is given an empty hook again; returns the previous one.
    static AskHook setAskHook(AskHook hook);
};

} // namespace mirvo
