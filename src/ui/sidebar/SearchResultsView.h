#pragma once

#include "core/appstate/VaultSearch.h"

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QListWidget;

namespace mirvo {

class OpenNote;
class VaultSearch;

// The search results that replace the sectioned sidebar list while a search is typed: the note's
// name over the matching line, in the order found. Clicking a hit opens the note at its line and
// leaves the results on screen, so the next hit can be opened too. The list follows every
// publication of the state's hits and of its running flag.
class SearchResultsView : public QWidget
{
    Q_OBJECT
public:
    SearchResultsView(VaultSearch &search, OpenNote &note, QWidget *parent = nullptr);

    int rowCount() const;
    // The text over an empty list: "Searching…", "No results", or nothing while hits are shown.
    QString emptyText() const;
    void openRow(int row);

private:
    void follow();

    VaultSearch &m_search;
    OpenNote &m_note;
    QList<VaultSearch::Hit> m_hits;
    QListWidget *m_list = nullptr;
    QLabel *m_empty = nullptr;
};

} // namespace mirvo
