#pragma once

#include <QDateTime>
#include <QWidget>

class QPushButton;

namespace mirvo {

class DayPicker;

// The move picker of an event block: "Move to", a month of days to pick from, a line saying the
// time of day stays, and Cancel (Escape) and Move (Return). It only reports the choice.
class BlockMovePicker : public QWidget
{
    Q_OBJECT
public:
    BlockMovePicker(const QDateTime &day, const QDateTime &eventStart, QWidget *parent = nullptr);

    QDateTime day() const;
    DayPicker *dayPicker() const { return m_days; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *moveButton() const { return m_move; }

signals:
    void moveRequested(const QDateTime &day);
    void closeRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void accept();

    DayPicker *m_days;
    QPushButton *m_cancel;
    QPushButton *m_move;
};

} // namespace mirvo
