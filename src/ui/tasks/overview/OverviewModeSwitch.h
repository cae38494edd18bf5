#pragma once

#include "core/appstate/TaskOverviewModel.h"

#include <QRect>
#include <QWidget>

namespace mirvo {

// The overview's two presentations as one segmented control: "Kanban" and "List" side by side on a
// subtle rounded ground, the current one raised on the text background in semibold.
class OverviewModeSwitch : public QWidget
{
    Q_OBJECT
public:
    explicit OverviewModeSwitch(QWidget *parent = nullptr);

    TaskOverviewModel::Mode mode() const { return m_mode; }
    void setMode(TaskOverviewModel::Mode mode);
    // Where a segment lies; its whole area takes the click.
    QRect segmentRect(TaskOverviewModel::Mode mode) const;
    QString segmentText(TaskOverviewModel::Mode mode) const;
    QFont segmentFont(TaskOverviewModel::Mode mode) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void modeChosen(TaskOverviewModel::Mode mode);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QSize segmentSize(TaskOverviewModel::Mode mode) const;

    TaskOverviewModel::Mode m_mode = TaskOverviewModel::Mode::kanban;
};

} // namespace mirvo
