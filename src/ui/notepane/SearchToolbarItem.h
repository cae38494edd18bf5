#pragma once

#include <QWidget>

class QFrame;
class QLineEdit;
class QToolButton;

namespace mirvo {

class Navigation;
class VaultSearch;

// The vault search in the detail column's tool row. Collapsed it is a "Search" button; opened it
// is a capsule with the field whose text is the vault search query, so that every change of the
// text schedules the delayed search whose hits the sidebar lists. The clear button, Escape and
// Return all clear the query and collapse it again, so the field always opens empty. "Search
// vault" (Ctrl+K) opens it with the keyboard in the field and its text selected.
class SearchToolbarItem : public QWidget
{
    Q_OBJECT
public:
    SearchToolbarItem(VaultSearch &search, Navigation &navigation, QWidget *parent = nullptr);

    bool isOpen() const { return m_open; }
    void setOpen(bool open);
    QLineEdit &field() { return *m_field; }
    QToolButton &searchButton() { return *m_button; }
    QToolButton &clearButton() { return *m_clear; }

    // The first editable line edit below `root`, depth first, whose placeholder is the
    // looked-up "Search vault"; none when there is no such field.
    static QLineEdit *find(QWidget *root);

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void close();
    void focusField();

    VaultSearch &m_search;
    Navigation &m_navigation;
    bool m_open = false;
    QToolButton *m_button = nullptr;
    QFrame *m_capsule = nullptr;
    QLineEdit *m_field = nullptr;
    QToolButton *m_clear = nullptr;
};

} // namespace mirvo
