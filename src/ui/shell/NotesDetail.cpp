#include "ui/shell/NotesDetail.h"

#include "core/appstate/AppState.h"
#include "core/appstate/Navigation.h"
#include "core/i18n/Localization.h"
#include "ui/editor/view/CheckboxTextView.h"
#include "ui/editor/view/EditorHost.h"
#include "ui/folderlist/FolderListView.h"
#include "ui/shell/PlaceholderPane.h"
#include "ui/shell/StatusLine.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace mirvo {

NotesDetail::NotesDetail(AppState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_stack = new QStackedWidget(this);
    m_editor = EditorHost::shared().view(state);
    m_folderList = new FolderListView(state, this);
    m_other = new PlaceholderPane(QStringLiteral("scopePlaceholder"), L("This view is not built yet."), this);
    m_stack->addWidget(m_editor);
    m_stack->addWidget(m_folderList);
    m_stack->addWidget(m_other);
    layout->addWidget(m_stack, 1);
    layout->addWidget(new StatusLine(state.status(), false, this));
    connect(&m_state.navigation(), &Navigation::browseScopeChanged, this, &NotesDetail::follow);
    follow();
}

void NotesDetail::follow()
{
    const auto &scope = m_state.navigation().browseScope();
    if (!scope) {
        m_stack->setCurrentWidget(m_editor);
        return;
    }
    switch (scope->kind()) {
    case BrowseScope::Kind::tasks:
    case BrowseScope::Kind::recordings:
    case BrowseScope::Kind::graph:
        m_stack->setCurrentWidget(m_other);
        return;
    default:
        m_folderList->setScope(*scope);
        m_stack->setCurrentWidget(m_folderList);
        return;
    }
}

QString NotesDetail::shownContent() const
{
    if (m_stack->currentWidget() == m_editor)
        return QStringLiteral("editor");
    if (m_stack->currentWidget() == m_folderList)
        return QStringLiteral("list");
    return QStringLiteral("placeholder");
}

} // namespace mirvo
