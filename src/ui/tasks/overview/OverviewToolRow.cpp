/*
 * Shows the search text, filters and sorting of the overview's model and reports what the user
 * wants changed, without touching the model. Edits and clicks leave as signals; the owner updates
 * the model and calls follow(), which writes its state back into the field and chips. The chips do
 * not exist before the first follow(). A chip whose text or style changes is replaced by a new
 * one, so a pointer from chip() should not be kept across follow().
 */
#include "ui/tasks/overview/OverviewToolRow.h"

#include "core/i18n/Localization.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/kit/Chip.h"
#include "ui/kit/QuietButton.h"
#include "ui/style/Brand.h"
#include "ui/style/PlainText.h"
#include "ui/style/Tones.h"
#include "ui/tasks/lists/SearchFieldGround.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

namespace mirvo {

namespace {

// The place of each chip in the row, after the search field.
constexpr int kFirstChip = 1;

} // namespace

// The field and its clear button are children of m_fieldBox, which must therefore stay declared
// before them.
OverviewToolRow::OverviewToolRow(QWidget *parent)
    : QWidget(parent)
    , m_fieldBox(new SearchFieldGround(this))
    , m_field(new QLineEdit(m_fieldBox))
    , m_clear(new QToolButton(m_fieldBox))
    , m_row(new QHBoxLayout(this))
    , m_cleanup(new QuietButton(
          L("Clean up"), QStringLiteral("wind"), [this] { emit cleanupClicked(); }, this))
{
    setObjectName(QStringLiteral("overviewToolRow"));
    m_row->setContentsMargins(16, 0, 16, 10);
    m_row->setSpacing(8);

    auto *fieldRow = new QHBoxLayout(m_fieldBox);
    fieldRow->setContentsMargins(8, 5, 8, 5);
    fieldRow->setSpacing(4);
    const QColor secondary = Tones::secondary(palette());
    auto *glass = PlainText::label(m_fieldBox);
    glass->setPixmap(
        SymbolIcons::pixmap(QStringLiteral("magnifyingglass"), 12, secondary, devicePixelRatioF()));
    fieldRow->addWidget(glass);
    m_field->setObjectName(QStringLiteral("overviewSearchField"));
    m_field->setFrame(false);
    m_field->setPlaceholderText(L("Search"));
    m_field->setAccessibleName(L("Search tasks"));
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    fieldRow->addWidget(m_field, 1);
    m_clear->setObjectName(QStringLiteral("overviewSearchClear"));
    m_clear->setAutoRaise(true);
    m_clear->setIcon(SymbolIcons::icon(QStringLiteral("xmark.circle.fill"), secondary, 12));
    m_clear->setIconSize(QSize(12, 12));
    m_clear->setAccessibleName(L("Clear search"));
    m_clear->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; }"));
    m_clear->setCursor(Qt::PointingHandCursor);
    m_clear->hide();
    fieldRow->addWidget(m_clear);
    m_fieldBox->setMaximumWidth(240);
    // The field box must be the row's first item and the stretch and clean-up button come after
    // it: setChip() inserts the chips between them by index.
    m_row->addWidget(m_fieldBox, 2);

    m_row->addStretch(1);
    m_cleanup->setObjectName(QStringLiteral("overviewCleanupButton"));
    m_cleanup->setToolTip(L("Go through long-overdue and neglected tasks one by one"));
    m_row->addWidget(m_cleanup);

    // textEdited fires for the user's typing only, not for setText(), so follow() does not send
    // the search text back as a new search.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_clear->setVisible(!text.isEmpty());
        emit searchEdited(text);
    });
    // clear() emits no textEdited either, so hiding the button and reporting the empty search are
    // done by hand.
    connect(m_clear, &QToolButton::clicked, this, [this] {
        m_field->clear();
        m_clear->hide();
        emit searchEdited(QString());
    });
}

void OverviewToolRow::follow(const TaskOverviewModel &model)
{
    using PF = TaskOverviewModel::PriorityFilter;
    using DF = TaskOverviewModel::DateFilter;
    // Setting the same text again would move the cursor to the end while the user types in the
    // middle.
    if (m_field->text() != model.filter)
        m_field->setText(model.filter);
    m_clear->setVisible(!model.filter.isEmpty());
    // An unset filter shows the name of its kind in the empty style, a set one its own label in
    // the plain style. Sorting always has a value, so its chip is always plain.
    const bool priority = model.priorityFilter != PF::all;
    setChip(ChipKind::priority, priority ? TaskOverviewModel::label(model.priorityFilter) : L("Priority"),
        priority, QStringLiteral("flag"));
    const bool date = model.dateFilter != DF::all;
    setChip(ChipKind::date, date ? TaskOverviewModel::label(model.dateFilter) : L("Date"), date,
        QStringLiteral("calendar"));
    setChip(
        ChipKind::sort, TaskOverviewModel::label(model.sortBy), true, QStringLiteral("arrow.up.arrow.down"));
}

void OverviewToolRow::setChip(ChipKind kind, const QString &text, bool plain, const QString &symbol)
{
    const Chip::Style style = plain ? Chip::Style::plain : Chip::Style::empty;
    // A reference to the array slot, so the assignment at the end stores the new chip there.
    Chip *&chip = m_chips[int(kind)];
    // follow() runs on every refresh, even for each letter typed, and most often leaves the chips
    // as they are.
    if (chip && chip->text() == text && chip->style() == style)
        return;
    auto *made = new Chip(
        text, style, std::nullopt, symbol, Brand::slate(), true, [this, kind] { emit chipClicked(kind); },
        this);
    made->setObjectName(QStringLiteral("overviewChip%1").arg(int(kind)));
    if (chip) {
        // The layout hands back the old chip's item, which is ours to delete.
        delete m_row->replaceWidget(chip, made);
        // Deleted from the event loop, so a chip replaced during its own click outlives the
        // handler.
        chip->deleteLater();
    } else {
        // Priority goes to index 1, date to 2 and sort to 3. This holds because follow() creates
        // them in that order; a later index would otherwise not exist yet.
        m_row->insertWidget(kFirstChip + int(kind), made);
    }
    chip = made;
}

} // namespace mirvo
