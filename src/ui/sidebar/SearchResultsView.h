#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QListWidget;

namespace mirvo {

class AppState;

// One hit of the vault search as the sidebar lists it.
struct SidebarSearchHit
{
    QString file;
    int line = 0; // 0-based; 0 for a hit in the file name
    QString preview;
    QString id;
};

// The search results that replace the sectioned sidebar list while a search is typed: the note's
// name over the matching line, in the order found. Clicking a hit opens the note at its line and
// leaves the results on screen, so the next hit can be opened too.
class SearchResultsView : public QWidget
{
    Q_OBJECT
public:
    explicit SearchResultsView(AppState &state, QWidget *parent = nullptr);

    void setResults(const QList<SidebarSearchHit> &hits, bool running);
    int rowCount() const;
    // The text over an empty list: "Searching…", "No results", or nothing while hits are shown.
    QString emptyText() const;
    void openRow(int row);

private:
    AppState &m_state;
    QList<SidebarSearchHit> m_hits;
    QListWidget *m_list = nullptr;
    QLabel *m_empty = nullptr;
};

} // namespace mirvo
