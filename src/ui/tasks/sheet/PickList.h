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
// choices.
class PickList : public QWidget
{
    Q_OBJECT
public:
    explicit PickList(int width, QWidget *parent = nullptr);

    void addRow(const std::optional<QString> &symbol, const QColor &symbolColor, const QString &label,
        bool checked, std::function<void()> action);
    // A small slate note below the rows.
    void addNote(const QString &text);

    const QList<QAbstractButton *> &rows() const { return m_rows; }
    int checkedRow() const { return m_checkedRow; }

signals:
    void closeRequested();

private:
    QList<QAbstractButton *> m_rows;
    int m_checkedRow = -1;
};

} // namespace mirvo
