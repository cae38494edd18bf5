#pragma once

#include <QColor>
#include <QDate>
#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <QWidget>

#include <optional>

class QPainter;

namespace mirvo {

// A task's due day as a small capsule: "Today", "Tomorrow", "Yesterday" or a short weekday date,
// then the time range as written in the task, coral while the task is open and overdue.
class TaskDatePill : public QWidget
{
    Q_OBJECT
public:
    struct Description
    {
        QString label;
        bool overdue = false;
    };

    TaskDatePill(const QString &date, const std::optional<QString> &start, const std::optional<QString> &end,
        bool isOpen, QWidget *parent = nullptr);

    // The one rule that names a due day ("yyyy-MM-dd") and says whether it lies before today; an
    // unreadable text comes back unchanged and not overdue.
    static Description describe(const QString &date, QDate today = QDate::currentDate());

    // What the pill shows: the label, then "start–end" (or the start alone) when a start is given;
    // an end without a start shows no time.
    QString text() const;
    QString timeText() const;
    QColor textColor() const;
    QColor fillColor() const;

    // The pill without a widget, for views that draw thousands of rows: its font (from the
    // view's), the time part as the pill shows it, its colours, its size and its drawing.
    static QFont pillFont(QFont base);
    static QString timeText(const std::optional<QString> &start, const std::optional<QString> &end);
    static QColor textColor(bool overdue, bool isOpen, const QPalette &palette);
    static QColor fillColor(bool overdue, bool isOpen, const QPalette &palette);
    // From the font's height and the widths of the label and, when shown, the time.
    static QSize pillSize(int textHeight, int labelWidth, std::optional<int> timeWidth);
    static void paintPill(QPainter &painter, const QRect &rect, const QFont &font, const QString &label,
        const QString &time, const QColor &text, const QColor &fill);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_date;
    std::optional<QString> m_start;
    std::optional<QString> m_end;
    bool m_isOpen;
    Description m_description;
};

} // namespace mirvo
