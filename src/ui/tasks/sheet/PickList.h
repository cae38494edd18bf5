#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;

namespace mirvo {

// A pop-up list of choices in the look of the priority list: one row per choice, the current one
// ticked; a click runs the row's action and asks to close. The new-task sheet's status and repeat
// choices, and the task overview's filter and sort choices (under a title, the filters with a row
// that resets them).
class PickList : public QWidget
{
    Q_OBJECT
public:
    explicit PickList(int width, QWidget *parent = nullptr);

    void addRow(const std::optional<QString> &symbol, const QColor &symbolColor, const QString &label,
        bool checked, std::function<void()> action);
    // A small slate note below the rows.
    void addNote(const QString &text);
    // The list's heading above the rows.
    void addTitle(const QString &text);
    // A divider and a slate row across the whole width below the rows; a click runs the action and
    // asks to close.
    void addReset(const QString &text, std::function<void()> action);

    const QList<QAbstractButton *> &rows() const { return m_rows; }
    int checkedRow() const { return m_checkedRow; }
    // The row added by addReset(); none without one.
    QAbstractButton *resetRow() const { return m_reset; }

signals:
    void closeRequested();

private:
    QList<QAbstractButton *> m_rows;
    int m_checkedRow = -1;
    QAbstractButton *m_reset = nullptr;
};

} // namespace mirvo
