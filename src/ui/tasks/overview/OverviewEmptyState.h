#pragma once

#include <QWidget>

class QLabel;

namespace mirvo {

// What the overview's list shows when it has nothing to list: the checklist symbol above one line,
// "No tasks" or, while a search or filter is set, "No matches".
class OverviewEmptyState : public QWidget
{
    Q_OBJECT
public:
    explicit OverviewEmptyState(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const;

private:
    QLabel *m_title;
};

} // namespace mirvo
