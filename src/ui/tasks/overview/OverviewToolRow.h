#pragma once

#include "core/appstate/TaskOverviewModel.h"

#include <QWidget>

class QHBoxLayout;
class QLineEdit;
class QToolButton;

namespace mirvo {

class Chip;
class QuietButton;

// The row below the overview's header: the search field with its clear button, the priority,
// due-date and sort chips, and at the far end the way into the clean-up.
class OverviewToolRow : public QWidget
{
    Q_OBJECT
public:
    enum class ChipKind { priority, date, sort };

    explicit OverviewToolRow(QWidget *parent = nullptr);

    // The chips' texts and looks, and the search text, from the overview's choices.
    void follow(const TaskOverviewModel &model);

    QLineEdit &searchField() { return *m_field; }
    QToolButton &clearButton() { return *m_clear; }
    Chip *chip(ChipKind kind) const { return m_chips[int(kind)]; }
    QuietButton &cleanupButton() { return *m_cleanup; }

signals:
    void searchEdited(const QString &text);
    void chipClicked(OverviewToolRow::ChipKind kind);
    void cleanupClicked();

private:
    void setChip(ChipKind kind, const QString &text, bool plain, const QString &symbol);

    QWidget *m_fieldBox;
    QLineEdit *m_field;
    QToolButton *m_clear;
    QHBoxLayout *m_row;
    Chip *m_chips[3] = { nullptr, nullptr, nullptr };
    QuietButton *m_cleanup;
};

} // namespace mirvo
