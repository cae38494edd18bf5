#pragma once

#include <QWidget>

namespace mirvo {

class EventPreviewView;

// The small frameless window the tray shows one event's preview in, near the pointer. It goes
// when Escape is pressed, when the user turns to another program, and when the event leaves the
// calendar through the preview.
class TrayEventWindow : public QWidget
{
    Q_OBJECT
public:
    explicit TrayEventWindow(EventPreviewView *preview);

    EventPreviewView *preview() const { return m_preview; }
    // Shows the window with its top-left corner near the point, kept on that point's screen.
    void showNear(const QPoint &globalPoint);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Whether the active window is this one or one it opened (a popover, a question).
    bool holdsActiveWindow() const;

    EventPreviewView *m_preview;
};

} // namespace mirvo
