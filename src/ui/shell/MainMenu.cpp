#include "ui/shell/MainMenu.h"

#include "core/config/Config.h"
#include "core/i18n/Localization.h"
#include "ui/shell/AppActions.h"
#include "ui/style/QuorvelColors.h"

#include <QMenu>
#include <QMenuBar>

namespace mirvo {

namespace {

using Id = AppActions::Id;

QMenu *addMenu(QMenuBar &bar, const QString &title, AppActions &actions, std::initializer_list<int> ids)
{
    QMenu *menu = bar.addMenu(title);
    for (const int id : ids) {
        if (id < 0)
            menu->addSeparator();
        else
            menu->addAction(actions.action(Id(id)));
    }
    return menu;
}

constexpr int sep = -1;

// The editor's formatting commands, grouped as the note pane's format bar groups them.
void buildFormatMenu(QMenuBar &bar, AppActions &a)
{
    QMenu *format = bar.addMenu(L("Format"));
    const auto addAll = [&](QMenu *menu, std::initializer_list<const char *> commands) {
        for (const char *command : commands) {
            if (!command)
                menu->addSeparator();
            else
                menu->addAction(a.formatAction(QString::fromLatin1(command)));
        }
    };
    addAll(format, { "h1", "h2", "h3", nullptr, "bold", "italic", "strike", "highlight", "code", nullptr });
    QMenu *colors = format->addMenu(L("Text color"));
    for (const QuorvelColors::Choice &choice : QuorvelColors::choices())
        colors->addAction(a.formatAction(QStringLiteral("color:#") + QLatin1String(choice.hex)));
    colors->addSeparator();
    colors->addAction(a.formatAction(QStringLiteral("colorclear")));
    addAll(format,
        { nullptr, "quote", "codeblock", "divider", nullptr, "task", "bullet", "number", nullptr, "table",
            "tablealign", nullptr, "image", "link", "wikilink" });
}

} // namespace

bool MainMenu::developerMenuEnabled()
{
    const auto config = Config::load();
    return config && config->developerMenu.value_or(false);
}

void MainMenu::build(QMenuBar &bar, AppActions &a)
{
    addMenu(bar, QStringLiteral("Mirvo"), a, { int(Id::settings), sep, int(Id::hide), sep, int(Id::quit) });

    QMenu *file = addMenu(bar, L("File"), a,
        { int(Id::newNote), int(Id::newTask), int(Id::dailyToday), sep, int(Id::toggleRecording),
            int(Id::transcribe), int(Id::reassignSpeakers), int(Id::regenerateProtocol), int(Id::recordings),
            sep, int(Id::exportPdf) });
    QMenu *share = file->addMenu(L("Share"));
    share->addAction(a.action(Id::sharePdf));
    share->addAction(a.action(Id::shareMarkdown));
    file->addSeparator();
    for (Id id : { Id::save, Id::closeTab, Id::refresh })
        file->addAction(a.action(id));
    file->addSeparator();
    file->addAction(a.action(Id::moveToTrash));

    addMenu(bar, L("Edit"), a,
        { int(Id::undo), int(Id::redo), sep, int(Id::cut), int(Id::copy), int(Id::paste),
            int(Id::selectAll) });

    addMenu(bar, L("View"), a,
        { int(Id::modeNotes), int(Id::modePlanning), sep, int(Id::toggleSidebar), sep, int(Id::focusSearch),
            int(Id::findInNote), int(Id::findNext), int(Id::findPrevious), int(Id::toggleLive), sep,
            int(Id::nextTab), int(Id::previousTab) });

    buildFormatMenu(bar, a);

    QMenu *dev = addMenu(bar, L("Development"), a,
        { int(Id::copyPerfReport), int(Id::togglePerfMeasurement), sep, int(Id::copyPointerDiagnostics) });
    QAction *devItem = dev->menuAction();
    devItem->setProperty(kTagProperty, kDevelopmentTag);
    devItem->setVisible(developerMenuEnabled());

    addMenu(bar, L("Help"), a, { int(Id::sendFeedback) });
}

QAction *MainMenu::developerMenuItem(QMenuBar &bar)
{
    for (QAction *item : bar.actions()) {
        if (item->property(kTagProperty).toInt() == kDevelopmentTag)
            return item;
    }
    return nullptr;
}

} // namespace mirvo
