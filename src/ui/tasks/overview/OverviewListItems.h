#pragma once

#include "core/appstate/TaskOverviewModel.h"
#include "ui/tasks/lists/TaskListSource.h"

#include <QList>

#include <functional>

namespace mirvo {

// The task overview's list as the canvas draws it: each due-date group under a header in the
// group's colour with its count, then the Done header, which opens and closes the done tasks below
// it. Every row names its note.
class OverviewListItems : public TaskListSource
{
public:
    // A click on the Done header.
    explicit OverviewListItems(std::function<void()> toggleDone);

    void rebuild(const TaskOverviewModel::Evaluation &evaluation, bool showDone);

    struct Item
    {
        // The group's place in the groups; the Done section after them.
        int section = 0;
        int row = -1; // -1 for the header
    };
    const QList<Item> &items() const { return m_items; }
    // The number of the Done section (one past the last group).
    int doneSection() const { return int(m_groups.size()); }
    const QList<TaskOverviewModel::Group> &groups() const { return m_groups; }

    qsizetype itemCount() const override { return m_items.size(); }
    bool isHeader(qsizetype item) const override { return m_items.at(item).row < 0; }
    VaultTask taskAt(qsizetype item) const override;
    int headerHeight(qsizetype item, const QWidget &view) const override;
    void paintHeader(
        qsizetype item, QPainter &painter, const QRect &rect, const QWidget &view) const override;
    QString emptyMessage() const override { return {}; }
    Spacing spacing() const override { return { 6, 0, 12, 2 }; }
    bool showsSource() const override { return true; }
    bool headerClickable(qsizetype item) const override;
    void clickHeader(qsizetype item) override;

    // The colour of a group's header.
    static QColor groupColor(TaskOverviewModel::GroupId id, const QPalette &palette);

private:
    std::function<void()> m_toggleDone;
    QList<TaskOverviewModel::Group> m_groups;
    TaskRefList m_done;
    bool m_showDone = false;
    QList<Item> m_items;
};

} // namespace mirvo
