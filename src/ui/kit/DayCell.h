#pragma once

#include <QAbstractButton>
#include <QDateTime>

namespace mirvo {

// One day of the day picker's grid: the day of the month on a rounded cell, white on coral when
// selected, coral ink when it is today, faded when it lies outside the month shown.
class DayCell : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int kWidth = 28;
    static constexpr int kHeight = 22;

    explicit DayCell(QWidget *parent = nullptr);

    // The day (its midnight) and the three facts the look depends on.
    void setDay(const QDateTime &day, QDate wallDay, bool inMonth, bool selected, bool today);
    const QDateTime &day() const { return m_day; }
    bool inMonth() const { return m_inMonth; }
    bool selected() const { return m_selected; }
    bool today() const { return m_today; }
    QColor textColor() const;

    QSize sizeHint() const override { return { kWidth, kHeight }; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QDateTime m_day;
    bool m_inMonth = false;
    bool m_selected = false;
    bool m_today = false;
};

} // namespace mirvo
