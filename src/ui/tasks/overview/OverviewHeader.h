#pragma once

#include "core/appstate/TaskOverviewModel.h"
#include "ui/tasks/lanes/LaneBindings.h"

#include <QWidget>

class QLabel;
class QMenu;
class QToolButton;

namespace mirvo {

class LaneStyles;
class OverviewModeSwitch;

// The overview's top line: "Tasks", the number of open tasks shown, and at the right the mode
// switch, the lanes menu (on the board only) and the close button.
class OverviewHeader : public QWidget
{
    Q_OBJECT
public:
    OverviewHeader(LaneStyles &styles, const LaneBindings &lanes, QWidget *parent = nullptr);

    void follow(TaskOverviewModel::Mode mode, int openCount);

    QLabel &openCount() { return *m_count; }
    OverviewModeSwitch &modeSwitch() { return *m_switch; }
    QToolButton &lanesButton() { return *m_lanes; }
    QMenu &lanesMenu() { return *m_lanesMenu; }
    QToolButton &closeButton() { return *m_close; }

signals:
    void modeChosen(TaskOverviewModel::Mode mode);
    void closeRequested();

private:
    QLabel *m_count;
    OverviewModeSwitch *m_switch;
    QToolButton *m_lanes;
    QMenu *m_lanesMenu;
    QToolButton *m_close;
};

} // namespace mirvo
