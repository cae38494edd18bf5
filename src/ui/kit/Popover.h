#pragma once

#include <QFrame>
#include <QMargins>

namespace mirvo {

// A small frameless pop-up that hosts one content widget below the control it belongs to. It
// closes on a click outside it and when its content asks to (a `closeRequested()` signal, when the
// content has one), and deletes itself once closed.
class Popover : public QFrame
{
    Q_OBJECT
public:
    // Takes the content over. A width of 0 lets the content decide.
    Popover(QWidget *content, const QMargins &padding, int width, QWidget *parent);

    QWidget *content() const { return m_content; }
    // Opens below the anchor, its leading edge at the anchor's, kept on the anchor's screen.
    void showBelow(QWidget *anchor);
    // Opens beside the anchor, its top at the anchor's, `gap` away from it: on the trailing side,
    // or on the leading side when the screen has no room for it on the trailing one.
    void showBeside(QWidget *anchor, int gap);
    // Opens with its top-left corner at a point of the screen, kept on that screen.
    void showAt(const QPoint &globalTopLeft);

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QWidget *m_content;
};

} // namespace mirvo
