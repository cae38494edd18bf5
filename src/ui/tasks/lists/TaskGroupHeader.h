#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;
class QWidget;

namespace mirvo {

// The small header above a group of the task lists, painted rather than built from widgets: the
// group's symbol, its title in capitals and the number of its tasks on a capsule. The overdue
// group alone is drawn in coral.
class TaskGroupHeader
{
public:
    TaskGroupHeader(const QString &id, const QString &title, const QString &symbol, qsizetype count);

    static int height(const QWidget &view);
    // The caption text of the lists (the header's symbol, the empty-state line).
    static QFont captionFont(const QFont &base);
    void paint(QPainter &painter, const QRect &rect, const QWidget &view) const;

    QColor symbolColor(const QWidget &view) const;
    QColor titleColor(const QWidget &view) const;

private:
    bool overdue() const;

    QString m_id;
    QString m_title;
    QString m_symbol;
    qsizetype m_count;
};

} // namespace mirvo
