#pragma once

#include "ui/sidebar/SidebarPorts.h"

#include <QWidget>

class QStackedWidget;

namespace mirvo {

class NewItemBar;
class SearchResultsView;
class SidebarList;
class SidebarPrompts;
class SidebarTreeControls;
class VaultOnboardingView;

// The sidebar in notes mode: the first-run view when no vault answered, the search results while
// a search of two or more characters is typed, else the sectioned list.
class FileTreePane : public QWidget
{
    Q_OBJECT
public:
    explicit FileTreePane(SidebarPorts ports, QWidget *parent = nullptr);
    ~FileTreePane() override;

    SidebarList &list() { return *m_list; }
    SearchResultsView &searchResults() { return *m_results; }
    SidebarPrompts &prompts() { return *m_prompts; }
    SidebarTreeControls &treeControls() { return *m_controls; }
    NewItemBar &newItemBar() { return *m_newItemBar; }
    VaultOnboardingView &onboarding() { return *m_onboarding; }
    // The state's search query, which the toolbar's search field sets too.
    void setSearchText(const QString &text);
    // Which of the three is shown: "onboarding", "search" or "list".
    QString shownContent() const;

    // Two user-perceived characters, also two emoji, start a search.
    static bool searchesWith(const QString &text);

private:
    void switchContent();

    SidebarPorts m_ports;
    QStackedWidget *m_stack = nullptr;
    VaultOnboardingView *m_onboarding = nullptr;
    SearchResultsView *m_results = nullptr;
    SidebarList *m_list = nullptr;
    SidebarPrompts *m_prompts = nullptr;
    SidebarTreeControls *m_controls = nullptr;
    NewItemBar *m_newItemBar = nullptr;
};

} // namespace mirvo
