#pragma once

#include <QTextCursor>
#include <QWidget>

class QLabel;
class QLineEdit;
class QTextEdit;
class QToolButton;

namespace mirvo {

// Find in the open note: a small bar over the editor's top right corner with the search field,
// the number of the current match among all, previous and next and a close button. Every match
// is highlighted while the bar is open; the current one is selected in the note. Return and F3
// go to the next match, with Shift to the previous one; Escape closes the bar.
class FindBar : public QWidget
{
    Q_OBJECT
public:
    explicit FindBar(QTextEdit &editor);

    // The other platform's find panel actions: 1 shows the bar (with the selected text as the
    // query), 2 finds the next match, 3 the previous one.
    Q_INVOKABLE void performFindPanelAction(int tag);

    QString query() const;
    int matchCount() const { return int(m_matches.size()); }
    // 0-based; -1 when no match is current.
    int currentMatch() const { return m_current; }

    void close();
    // The editor shows another document (another note's tab): the matches are the new one's.
    void followDocument();

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void showBar();
    void step(bool forward);
    void refresh();
    void highlight();
    void place();

    QTextEdit &m_editor;
    QLineEdit *m_field = nullptr;
    QLabel *m_count = nullptr;
    QToolButton *m_previous = nullptr;
    QToolButton *m_next = nullptr;
    QToolButton *m_close = nullptr;
    QList<QTextCursor> m_matches;
    int m_current = -1;
    QMetaObject::Connection m_documentChanges;
};

} // namespace mirvo
