#pragma once

#include <QFrame>

class QLabel;
class QPushButton;
class QToolButton;

namespace mirvo {

class Navigation;

// The one longer-lived notice at the bottom of the sidebar. It stays until one of its buttons is
// pressed or someone replaces it; a button clears the notice before running its callback, so a
// callback may post the next notice.
class NoticeBanner : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kMaxDetailLines = 4;

    explicit NoticeBanner(Navigation &navigation, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    void later();
    void act();
    void gotIt();

    Navigation &m_navigation;
    QLabel *m_symbol = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_detail = nullptr;
    QToolButton *m_later = nullptr;
    QPushButton *m_action = nullptr;
    QPushButton *m_gotIt = nullptr;
};

} // namespace mirvo
