#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace mirvo {

// A number of days to set with two small arrows, shown inside its sentence with the number in bold
// ("With a date: at least **30** days overdue"). Up and Down step it while it has the focus.
class CleanupStepper : public QWidget
{
    Q_OBJECT
public:
    CleanupStepper(const QString &before, const QString &after, int minimum, int maximum, int step, int value,
        QWidget *parent = nullptr);

    int value() const { return m_value; }
    void setValue(int value);
    void stepBy(int steps);
    QLabel *label() const { return m_label; }
    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

signals:
    void valueChanged(int value);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void refresh();

    QString m_before;
    QString m_after;
    int m_minimum;
    int m_maximum;
    int m_step;
    int m_value;
    QLabel *m_label = nullptr;
    QToolButton *m_up = nullptr;
    QToolButton *m_down = nullptr;
};

} // namespace mirvo
