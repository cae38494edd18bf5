#pragma once

#include "platform/desktop/MediaApps.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace mirvo {

// The question before an audio or video file is played for the first time: which of the players
// that open it, and whether to stop asking. "Play" accepts, "Cancel" rejects.
class MediaPlayerQuestion : public QDialog
{
    Q_OBJECT
public:
    MediaPlayerQuestion(const QList<platform::MediaApps::App> &players, QWidget *parent = nullptr);

    QComboBox &players() const { return *m_players; }
    QCheckBox &alwaysUse() const { return *m_alwaysUse; }
    QPushButton &playButton() const { return *m_play; }
    QPushButton &cancelButton() const { return *m_cancel; }
    // The player picked in the pop-up.
    platform::MediaApps::App chosen() const;

private:
    QList<platform::MediaApps::App> m_list;
    QComboBox *m_players = nullptr;
    QCheckBox *m_alwaysUse = nullptr;
    QPushButton *m_play = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace mirvo
