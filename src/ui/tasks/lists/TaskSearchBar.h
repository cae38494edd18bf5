#pragma once

#include <QWidget>

class QAction;
class QLineEdit;
class QMenu;
class QToolButton;

namespace mirvo {

class Navigation;

// The bar above the task lists: the search field, bound to the navigation's task search, with a
// clear button while it holds any character, and the sort menu (sort key and direction).
class TaskSearchBar : public QWidget
{
    Q_OBJECT
public:
    explicit TaskSearchBar(Navigation &navigation, QWidget *parent = nullptr);

    QLineEdit &searchField() { return *m_field; }
    QToolButton &clearButton() { return *m_clear; }
    QToolButton &sortButton() { return *m_sort; }

private:
    void follow();
    void buildSortMenu();

    Navigation &m_navigation;
    QWidget *m_fieldBox;
    QLineEdit *m_field;
    QToolButton *m_clear;
    QToolButton *m_sort;
    QMenu *m_sortMenu;
    QList<QAction *> m_keyActions; // date, priority, title
    QList<QAction *> m_directionActions; // ascending, descending
};

} // namespace mirvo
