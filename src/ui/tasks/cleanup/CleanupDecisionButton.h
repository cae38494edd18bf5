#pragma once

#include "core/tasks/CleanupDecision.h"

#include <QAbstractButton>

namespace mirvo {

// One of the four decisions of a review card: its symbol in its colour, its label and its key, on
// a rounded tile (mint for Done) whose whole area takes the click. The key, without modifiers, is
// its shortcut.
class CleanupDecisionButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CleanupDecisionButton(CleanupDecision decision, QWidget *parent = nullptr);

    CleanupDecision decision() const { return m_decision; }
    // The decision's symbol and its colour, also on the confirm screen's rows.
    static QString symbol(CleanupDecision decision);
    static QColor symbolColor(CleanupDecision decision, const QPalette &palette);
    QColor tileColor() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CleanupDecision m_decision;
};

} // namespace mirvo
