#pragma once

#include <QColor>
#include <QDate>
#include <QList>
#include <QWidget>

namespace mirvo {

// One day of the month page: its number (white on a coral circle for today), as many of the day's
// events as the height leaves room for, each a coloured dot and its title, then "+N more" for
// the rest. A double click opens the day's daily note; a dropped task token schedules the task.
class MonthDayCell : public QWidget
{
    Q_OBJECT
public:
    struct Line
    {
        QString title;
        QColor dot;
    };

    MonthDayCell(QDate day, bool today, QWidget *parent = nullptr);

    QDate day() const { return m_day; }
    bool isToday() const { return m_today; }
    void setLines(QList<Line> lines);
    const QList<Line> &lines() const { return m_lines; }
    // The lines the cell's height shows, and how many events it leaves out.
    int shownLines() const;
    int hiddenCount() const;

    // What a drop of this text does: true when it was a task token, handed on as taskDropped.
    bool dropText(const QString &text);

signals:
    void openDay(QDate day);
    void taskDropped(const QString &token, QDate day);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QDate m_day;
    bool m_today;
    QList<Line> m_lines;
};

} // namespace mirvo
