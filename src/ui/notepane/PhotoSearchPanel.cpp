/*
 * Runs a photo search from a text field and lays the photos out as a grid of clickable cells, with
 * at most one status row above it. Return and the search button both lead to runSearch(), whose
 * callback stores either an error or the new photos and then announces the end. What the status
 * rows show is derived from m_searching, m_error and m_results, so showStatus() has to run after a
 * change to them. A failed search leaves the earlier photos in place.
 */
#include "ui/notepane/PhotoSearchPanel.h"

#include "core/i18n/Localization.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/notepane/PhotoCell.h"
#include "ui/notepane/UnsplashSearch.h"
#include "ui/style/PlainText.h"
#include "ui/style/Tones.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace mirvo {

namespace {

constexpr int kColumns = 3;
constexpr int kGap = 8;

// Shared by the button's enabling and by runSearch(), so both agree that a query of blanks alone
// is empty.
QString term(const QString &query)
{
    return query.trimmed();
}

} // namespace

PhotoSearchPanel::PhotoSearchPanel(const QString &accessKey, QWidget *parent)
    : QWidget(parent)
    , m_accessKey(accessKey)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto *searchRow = new QHBoxLayout;
    searchRow->setSpacing(6);
    m_query = new QLineEdit(this);
    m_query->setObjectName(QStringLiteral("photoQuery"));
    m_query->setPlaceholderText(L("Search photos (e.g. mountains, desk, calm)"));
    m_search = new QToolButton(this);
    m_search->setObjectName(QStringLiteral("photoSearch"));
    m_search->setIcon(SymbolIcons::icon(QStringLiteral("magnifyingglass"), Tones::secondary(palette())));
    // The field starts empty and textChanged has not fired yet, so the initial state is set by
    // hand.
    m_search->setEnabled(false);
    searchRow->addWidget(m_query, 1);
    searchRow->addWidget(m_search);
    column->addLayout(searchRow);
    connect(m_query, &QLineEdit::textChanged, this,
        [this](const QString &text) { m_search->setEnabled(!term(text).isEmpty()); });
    connect(m_query, &QLineEdit::returnPressed, this, &PhotoSearchPanel::runSearch);
    connect(m_search, &QToolButton::clicked, this, &PhotoSearchPanel::runSearch);

    const QColor secondary = Tones::secondary(palette());
    m_busy = new QWidget(this);
    auto *busyRow = new QHBoxLayout(m_busy);
    busyRow->setContentsMargins(0, 0, 0, 0);
    m_progress = new QProgressBar(m_busy);
    // An empty range from 0 to 0 turns the bar into a busy indicator without a percentage.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedSize(60, 6);
    auto *busyText = PlainText::label(L("Searching…"), m_busy);
    Tones::apply(*busyText, secondary);
    busyRow->addWidget(m_progress);
    busyRow->addWidget(busyText);
    busyRow->addStretch(1);
    column->addWidget(m_busy);

    m_failure = new QWidget(this);
    auto *failureRow = new QHBoxLayout(m_failure);
    failureRow->setContentsMargins(0, 0, 0, 0);
    const QColor orange(0xFF, 0x95, 0x00);
    auto *triangle = PlainText::label(m_failure);
    triangle->setPixmap(SymbolIcons::pixmap(QStringLiteral("exclamationmark.triangle"), 14, orange));
    m_failureText = PlainText::label(m_failure);
    m_failureText->setObjectName(QStringLiteral("photoSearchError"));
    m_failureText->setWordWrap(true);
    // Keeps markup in an error message from being interpreted; it appears literally.
    m_failureText->setTextFormat(Qt::PlainText);
    Tones::apply(*m_failureText, orange);
    failureRow->addWidget(triangle, 0, Qt::AlignTop);
    failureRow->addWidget(m_failureText, 1);
    column->addWidget(m_failure);

    m_hint = PlainText::label(
        L("A single search term is enough — photographer credit is added automatically."), this);
    m_hint->setWordWrap(true);
    QFont caption = m_hint->font();
    caption.setPointSizeF(caption.pointSizeF() * 0.85);
    m_hint->setFont(caption);
    Tones::apply(*m_hint, Tones::tertiary(palette()));
    column->addWidget(m_hint);

    auto *gridHost = new QWidget(this);
    m_grid = new QGridLayout(gridHost);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(kGap);
    m_grid->setVerticalSpacing(kGap);
    // Equal stretch keeps the columns equally wide even when a row is not full: a single photo
    // takes about a third of the width, not all of it.
    for (int c = 0; c < kColumns; ++c)
        m_grid->setColumnStretch(c, 1);
    column->addWidget(gridHost);
    // Needs all the rows built above. With no search made yet it leaves just the hint visible.
    showStatus();
}

void PhotoSearchPanel::runSearch()
{
    const QString t = term(m_query->text());
    // Return reaches this point even while the search button is disabled, so the empty query is
    // checked again. Without an access key nothing starts and the status stays as it is.
    if (t.isEmpty() || m_accessKey.isEmpty())
        return;
    m_searching = true;
    // The success branch below does not clear the error, so an old message left here would come
    // back after a search that worked.
    m_error.reset();
    showStatus();
    UnsplashSearch::start(t, m_accessKey, this, [this](const UnsplashSearch::Outcome &outcome) {
        if (outcome.error) {
            m_error = outcome.error;
        } else {
            m_results = outcome.photos;
            showResults();
        }
        // Must precede showStatus(), since status() tests this flag first and would still report a
        // running search. The signal goes out last, so that its receivers find the final state.
        m_searching = false;
        showStatus();
        emit searchFinished();
    });
}

// The order sets the priority: a running search covers an earlier error, and an error covers
// photos still in the grid. A search that succeeds with no photos leads back to the hint.
PhotoSearchPanel::Status PhotoSearchPanel::status() const
{
    if (m_searching)
        return Status::searching;
    if (m_error)
        return Status::failed;
    return m_results.isEmpty() ? Status::hint : Status::none;
}

QString PhotoSearchPanel::statusText() const
{
    switch (status()) {
    case Status::searching:
        return L("Searching…");
    case Status::failed:
        // status() reports a failure only while m_error holds a value, so it can be dereferenced
        // here.
        return *m_error;
    case Status::hint:
        return m_hint->text();
    case Status::none:
        break;
    }
    return {};
}

void PhotoSearchPanel::showStatus()
{
    const Status s = status();
    m_busy->setVisible(s == Status::searching);
    m_failure->setVisible(s == Status::failed);
    m_failureText->setText(m_error.value_or(QString()));
    m_hint->setVisible(s == Status::hint);
}

// Replaces the whole grid. Deleting a cell also takes it out of the layout and drops its
// connections, so only the pointer list is left to clear.
void PhotoSearchPanel::showResults()
{
    qDeleteAll(m_cells);
    m_cells.clear();
    for (int i = 0; i < m_results.size(); ++i) {
        auto *cell = new PhotoCell(m_results[i], m_grid->parentWidget());
        // The click handler keeps its own copy, independent of m_results, which the next
        // successful search overwrites.
        const UnsplashPhoto photo = m_results[i];
        connect(cell, &PhotoCell::clicked, this, [this, photo] { emit photoChosen(photo); });
        // Fills row by row: with three columns, index 4 lands in row 1, column 1, both counted
        // from zero.
        m_grid->addWidget(cell, i / kColumns, i % kColumns);
        m_cells.append(cell);
    }
}

} // namespace mirvo
