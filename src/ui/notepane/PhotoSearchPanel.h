#pragma once

#include "core/appstate/UnsplashPhoto.h"

#include <QList>
#include <QWidget>

#include <optional>

class QGridLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QToolButton;

namespace mirvo {

class PhotoCell;

// The photo search of the cover picker: a search field and button, one status line (searching, the
// last failure, or a hint while there are no results) and the grid of found photos, three to a
// row. A failed search keeps the earlier photos; searches are never cancelled, each one that ends
// writes its own outcome.
class PhotoSearchPanel : public QWidget
{
    Q_OBJECT
public:
    enum class Status { hint, searching, failed, none };

    PhotoSearchPanel(const QString &accessKey, QWidget *parent = nullptr);

    void runSearch();

    QLineEdit &queryField() { return *m_query; }
    QToolButton &searchButton() { return *m_search; }
    Status status() const;
    QString statusText() const;
    const QList<UnsplashPhoto> &results() const { return m_results; }
    QList<PhotoCell *> cells() const { return m_cells; }

signals:
    void photoChosen(const UnsplashPhoto &photo);
    // A search ended, found or failed.
    void searchFinished();

private:
    void showStatus();
    void showResults();

    QString m_accessKey;
    QList<UnsplashPhoto> m_results;
    bool m_searching = false;
    std::optional<QString> m_error;

    QLineEdit *m_query = nullptr;
    QToolButton *m_search = nullptr;
    QWidget *m_busy = nullptr;
    QProgressBar *m_progress = nullptr;
    QWidget *m_failure = nullptr;
    QLabel *m_failureText = nullptr;
    QLabel *m_hint = nullptr;
    QGridLayout *m_grid = nullptr;
    QList<PhotoCell *> m_cells;
};

} // namespace mirvo
