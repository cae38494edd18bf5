#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

namespace mirvo {

class QuietButton;
class UpdateCheck;

// The sidebar's last card while the update check offers a newer version: its title, a link to the
// release notes when the feed names a web page for them, "Later" and "Download". Takes no space
// while nothing is on offer; it keeps no state of its own.
class UpdateBanner : public QFrame
{
    Q_OBJECT
public:
    explicit UpdateBanner(UpdateCheck &updates, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    void openNotes();

    UpdateCheck &m_updates;
    QLabel *m_symbol = nullptr;
    QLabel *m_title = nullptr;
    QPushButton *m_notes = nullptr;
    QuietButton *m_later = nullptr;
    QPushButton *m_download = nullptr;
};

} // namespace mirvo
