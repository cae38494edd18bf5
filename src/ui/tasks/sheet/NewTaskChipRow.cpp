/*
 * Turns the draft's choices into chips and replaces the whole set on rebuild(), so no chip is
 * updated in place. Clicks leave as clicked(kind), except on the note chip, which changes the
 * draft itself and emits changed(); the owner answers by calling rebuild(). The flow layout and
 * the kind map hold the same chips and are filled together in add().
 */
#include "ui/tasks/sheet/NewTaskChipRow.h"

#include "core/i18n/Localization.h"
#include "ui/kit/Chip.h"
#include "ui/kit/Wrap.h"
#include "ui/style/Brand.h"
#include "ui/tasks/LaneStyle.h"
#include "ui/tasks/PriorityLook.h"
#include "ui/tasks/sheet/NewTaskDraft.h"

namespace mirvo {

NewTaskChipRow::NewTaskChipRow(LaneStyles &styles, NewTaskDraft &draft, QWidget *parent)
    : QWidget(parent)
    , m_styles(styles)
    , m_draft(draft)
{
    auto *wrap = new Wrap(kSpacing, this);
    wrap->setContentsMargins(0, 0, 0, 0);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    rebuild();
}

int NewTaskChipRow::heightForWidth(int width) const
{
    // The wrap layout decides how many lines the chips need at this width, so the answer changes
    // with their labels and number.
    return layout()->heightForWidth(width);
}

void NewTaskChipRow::add(Kind kind, Chip *chip)
{
    layout()->addWidget(chip);
    m_chips.insert(kind, chip);
}

void NewTaskChipRow::rebuild()
{
    // The chip that was clicked may be the one that asked for this: it goes once its click is over.
    for (Chip *old : std::as_const(m_chips)) {
        // Taken out of the layout and hidden at once, so that old and new chips are not laid out
        // or seen together.
        layout()->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    m_chips.clear();

    const NewTaskDraft &d = m_draft;
    const QColor slate = Brand::slate();
    // useTime can be on while the date is off, and it counts for nothing then; the draft's time
    // strings need both flags too.
    const bool timed = d.useDate && d.useTime;
    const auto open = [this](Kind kind) { return [this, kind] { emit clicked(kind); }; };

    add(Kind::date,
        new Chip(d.dateLabel(), d.useDate ? Chip::Style::time : Chip::Style::empty, std::nullopt,
            std::nullopt, slate, true, open(Kind::date), this));
    // Disabled until a date is on, because a time without a day never reaches the task.
    add(Kind::time,
        new Chip(d.timeLabel(), timed ? Chip::Style::time : Chip::Style::empty, std::nullopt, std::nullopt,
            slate, d.useDate, open(Kind::time), this));
    if (timed) {
        const bool repeats = d.repeatMode != BlockRepeat::None;
        // The repeat labels are the German words the series' notes carry, shown as they are.
        add(Kind::repeat,
            new Chip(repeats ? d.repeatMode.label() : L("+ Repeat"),
                repeats ? Chip::Style::plain : Chip::Style::empty, std::nullopt, std::nullopt, slate, true,
                open(Kind::repeat), this));
    }
    const PriorityLook priority = PriorityLook::of(d.priority);
    add(Kind::priority,
        new Chip(priority.text, priority.style, std::nullopt, priority.symbol, priority.symbolColor, true,
            open(Kind::priority), this));
    const bool open_ = d.status == TaskStatus::open;
    add(Kind::status,
        new Chip(LaneStyle::title(m_styles, d.status), open_ ? Chip::Style::empty : Chip::Style::plain,
            std::nullopt, open_ ? std::nullopt : std::optional(LaneStyle::symbol(d.status)), slate, true,
            open(Kind::status), this));
    // A series goes into the calendar and not into a note, so the target and note chips are
    // disabled for it.
    add(Kind::target,
        new Chip(d.targetLabel(), Chip::Style::plain, std::nullopt, std::nullopt, slate, !d.isSeries(),
            open(Kind::target), this));
    Chip *note = new Chip(
        d.withNote ? L("With note") : L("+ Note"), d.withNote ? Chip::Style::note : Chip::Style::empty,
        std::nullopt, std::nullopt, slate, !d.isSeries(),
        [this] {
            // The draft changes before the signal goes out, since the listener rebuilds the chips
            // from it.
            m_draft.toggleWithNote();
            emit changed();
        },
        this);
    if (!d.isSeries())
        note->setToolTip(
            L("Creates a note for the task (Templates/Task.md); the title becomes a [[wikilink]] to it."));
    add(Kind::note, note);
    // Other labels or one chip more can change the line count, so the parent layout must ask for
    // the height again.
    updateGeometry();
}

} // namespace mirvo
