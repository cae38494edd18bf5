#pragma once

#include <QMap>
#include <QWidget>

namespace mirvo {

class LaneStyles;
class Chip;
struct NewTaskDraft;

// The new-task sheet's row of chips in a flow layout: date, time, repeat (only with date and
// time), priority, status, target note and the note option, each showing the draft's current
// choice. A click on a chip is handed to the sheet, which opens the chip's popover; the note chip
// toggles the option itself.
class NewTaskChipRow : public QWidget
{
    Q_OBJECT
public:
    enum class Kind { date, time, repeat, priority, status, target, note };
    static constexpr int kSpacing = 6;

    NewTaskChipRow(LaneStyles &styles, NewTaskDraft &draft, QWidget *parent = nullptr);

    // Builds the chips afresh from the draft.
    void rebuild();
    // The chip of a kind; none for the repeat chip while there is no date and time.
    Chip *chip(Kind kind) const { return m_chips.value(kind); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    void clicked(NewTaskChipRow::Kind kind);
    void changed();

private:
    void add(Kind kind, Chip *chip);

    LaneStyles &m_styles;
    NewTaskDraft &m_draft;
    QMap<Kind, Chip *> m_chips;
};

} // namespace mirvo
