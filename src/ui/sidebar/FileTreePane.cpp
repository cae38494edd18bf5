#include "ui/sidebar/FileTreePane.h"

#include "core/appstate/VaultRuntimes.h"
#include "core/appstate/VaultSearch.h"
#include "ui/sidebar/NewItemBar.h"
#include "ui/sidebar/SearchResultsView.h"
#include "ui/sidebar/SidebarList.h"
#include "ui/sidebar/SidebarPrompts.h"
#include "ui/sidebar/SidebarTreeControls.h"
#include "ui/sidebar/VaultOnboardingView.h"

#include <QStackedWidget>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

namespace mirvo {

FileTreePane::FileTreePane(SidebarPorts ports, QWidget *parent)
    : QWidget(parent)
    , m_ports(ports)
{
    setObjectName(QStringLiteral("fileTreePane"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    layout->addWidget(m_stack);

    m_onboarding = new VaultOnboardingView(ports.adoption, this);
    m_results = new SearchResultsView(ports.search, ports.note, this);
    m_list = new SidebarList(ports, this);
    m_stack->addWidget(m_onboarding);
    m_stack->addWidget(m_results);
    m_stack->addWidget(m_list);
    m_prompts = new SidebarPrompts(ports, this);
    m_controls = new SidebarTreeControls(ports, *m_list, *m_prompts);
    m_newItemBar = new NewItemBar(ports.navigation, *m_prompts, this);
    layout->addWidget(m_newItemBar);
    connect(&m_ports.vaults, &VaultRuntimes::vaultsChanged, this, &FileTreePane::switchContent);
    connect(&m_ports.search, &VaultSearch::queryChanged, this, &FileTreePane::switchContent);
    switchContent();
}

// The tree's controls filter the events of its viewport and read the tree in doing so: they go
// first, so that the events of a tree being destroyed (its viewport's leave and destroy events)
// never reach them.
FileTreePane::~FileTreePane()
{
    delete m_controls;
}

bool FileTreePane::searchesWith(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() != -1) {
        if (++count >= 2)
            return true;
    }
    return false;
}

void FileTreePane::setSearchText(const QString &text)
{
    m_ports.search.setQuery(text);
}

void FileTreePane::switchContent()
{
    // No vault comes first: then the search text does not matter, and a new note has no place.
    const bool noVault = m_ports.vaults.list().isEmpty();
    m_newItemBar->setVisible(!noVault);
    if (noVault)
        m_stack->setCurrentWidget(m_onboarding);
    else if (searchesWith(m_ports.search.query()))
        m_stack->setCurrentWidget(m_results);
    else
        m_stack->setCurrentWidget(m_list);
}

QString FileTreePane::shownContent() const
{
    if (m_stack->currentWidget() == m_onboarding)
        return QStringLiteral("onboarding");
    if (m_stack->currentWidget() == m_results)
        return QStringLiteral("search");
    return QStringLiteral("list");
}

} // namespace mirvo
