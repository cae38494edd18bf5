#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace mirvo {

struct RecordingPorts;
class RecordingsLibraryView;

// Owns the one recordings library window. Showing it again brings the same window to the front;
// closing it drops it, so that the next show builds a fresh one (nothing selected, the list read
// again).
class RecordingsWindowController : public QObject
{
    Q_OBJECT
public:
    static RecordingsWindowController &shared();

    // A new window calls showMainWindow after its "Go to note" opened a note in the main window.
    void show(const RecordingPorts &ports, std::function<void()> showMainWindow = {});
    // The open library window; none while none is open.
    QWidget *window() const { return m_window; }
    RecordingsLibraryView *view() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    RecordingsWindowController() = default;

    QPointer<QWidget> m_window;
};

} // namespace mirvo
