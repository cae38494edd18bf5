/*
 * Shows the hits of a VaultSearch as rows of name and preview, and opens the clicked one through
 * OpenNote. Each change of the hits or of the running flag leads to follow(), which copies the
 * hits and rebuilds the rows from them. Row and hit therefore share one index, on which openRow()
 * relies. When there are no hits, a label tells a running search from a finished one.
 */
#include "ui/sidebar/SearchResultsView.h"
#include "ui/style/Tones.h"

#include "core/appstate/OpenNote.h"
#include "core/i18n/Localization.h"
#include "ui/style/PlainText.h"

#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace mirvo {

namespace {

QWidget *hitRow(const VaultSearch::Hit &hit, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *stack = new QVBoxLayout(row);
    stack->setContentsMargins(4, 3, 4, 3);
    stack->setSpacing(1);
    // Only the last suffix is dropped: "plan.v2.md" is shown as "plan.v2".
    auto *name = PlainText::label(QFileInfo(hit.file).completeBaseName(), row);
    QFont nameFont = name->font();
    nameFont.setWeight(QFont::Medium);
    name->setFont(nameFont);
    auto *preview = PlainText::label(hit.preview, row);
    // A note's line may look like markup; as plain text it appears just as it was written.
    preview->setTextFormat(Qt::PlainText);
    preview->setWordWrap(true);
    QFont small = preview->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    preview->setFont(small);
    // At most two lines of the matching line; the hit keeps all of it.
    preview->setMaximumHeight(QFontMetrics(small).lineSpacing() * 2);
    Tones::apply(*preview, Tones::secondary(preview->palette()));
    stack->addWidget(name);
    stack->addWidget(preview);
    // The row lies over the list, so clicks must pass through it for the list to report the item.
    row->setAttribute(Qt::WA_TransparentForMouseEvents);
    return row;
}

} // namespace

SearchResultsView::SearchResultsView(VaultSearch &search, OpenNote &note, QWidget *parent)
    : QWidget(parent)
    , m_search(search)
    , m_note(note)
{
    setObjectName(QStringLiteral("searchResults"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_list = new QListWidget(this);
    m_list->setFrameShape(QFrame::NoFrame);
    // A click opens a note and leaves no row marked; itemClicked still arrives.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    layout->addWidget(m_list, 1);
    m_empty = PlainText::label(this);
    m_empty->setObjectName(QStringLiteral("searchEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setMargin(8);
    Tones::apply(*m_empty, Tones::tertiary(m_empty->palette()));
    layout->addWidget(m_empty);
    connect(m_list, &QListWidget::itemClicked, this,
        [this](QListWidgetItem *item) { openRow(m_list->row(item)); });
    connect(&m_search, &VaultSearch::hitsChanged, this, &SearchResultsView::follow);
    connect(&m_search, &VaultSearch::runningChanged, this, &SearchResultsView::follow);
    follow();
}

void SearchResultsView::follow()
{
    const VaultSearch &search = m_search;
    m_hits = search.hits();
    m_list->clear();
    for (const VaultSearch::Hit &hit : std::as_const(m_hits)) {
        auto *item = new QListWidgetItem(m_list);
        QWidget *row = hitRow(hit, m_list);
        // The list takes an item's height from this hint and not from the widget, so without it
        // the two labels would be cut off.
        item->setSizeHint(row->sizeHint());
        m_list->setItemWidget(item, row);
    }
    m_empty->setText(m_hits.isEmpty() ? (search.isRunning() ? L("Searching…") : L("No results")) : QString());
    m_empty->setVisible(m_hits.isEmpty());
}

int SearchResultsView::rowCount() const
{
    return m_list->count();
}

QString SearchResultsView::emptyText() const
{
    // isHidden() asks about the label alone. isVisible() would also be false while the whole view
    // is off screen.
    return m_empty->isHidden() ? QString() : m_empty->text();
}

void SearchResultsView::openRow(int row)
{
    // QListWidget gives -1 for an item it does not hold, which ends here too.
    if (row < 0 || row >= m_hits.size())
        return;
    // The copy stays valid even if the hits are replaced while the note opens.
    const VaultSearch::Hit hit = m_hits.at(row);
    m_note.open(hit.file, hit.line);
}

} // namespace mirvo
