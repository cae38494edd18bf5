/*
 * Fills the window's menu bar with actions taken from AppActions and adds the F10 key. Each title
 * passes through one helper that gives it a free Alt letter. The letters taken so far are kept as
 * a property on the bar, so the order of the calls decides which menu gets which letter. The
 * development item carries a tag, so it can be found again whatever the interface language.
 */
#include "ui/shell/MainMenu.h"

#include "core/config/Config.h"
#include "core/i18n/Localization.h"
#include "ui/shell/AppActions.h"
#include "ui/style/QuorvelColors.h"

#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

namespace mirvo {

namespace {

using Id = AppActions::Id;

// Alt and a letter opens a menu of the bar: each title takes its first letter that no title
// before it took, so the letters follow the interface language ("&Datei", "&File").
QString withMnemonic(const QString &title, QString &taken)
{
    QString escaped = title;
    // Doubling comes first, so that a literal ampersand in a title is shown and not read as a
    // mnemonic mark.
    escaped.replace(u'&', QStringLiteral("&&"));
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        const QChar letter = escaped[i].toLower();
        // In the escaped text an ampersand is the first of a pair; the extra step passes over its
        // twin, so the mark can't land inside the pair.
        if (escaped[i] == u'&') {
            ++i;
            continue;
        }
        // Letters are compared in lower case. After "Mirvo", "File", "Edit" and "View" have taken
        // m, f, e and v, "Format" passes over its f and becomes "F&ormat".
        if (letter.isLetter() && !taken.contains(letter)) {
            taken += letter;
            return escaped.left(i) + u'&' + escaped.mid(i);
        }
    }
    // With no free letter left, the title simply goes without a mnemonic.
    return escaped;
}

QMenu *addTitled(QMenuBar &bar, const QString &title)
{
    // The property is empty for the first title and must be written back after each one, or two
    // menus could claim the same letter.
    QString taken = bar.property("mirvoMnemonics").toString();
    QMenu *menu = bar.addMenu(withMnemonic(title, taken));
    bar.setProperty("mirvoMnemonics", taken);
    return menu;
}

QMenu *addMenu(QMenuBar &bar, const QString &title, AppActions &actions, std::initializer_list<int> ids)
{
    QMenu *menu = addTitled(bar, title);
    for (const int id : ids) {
        // The ids come as plain integers so that a separator can stand among them. Only the sign
        // is tested, so the values of Id must not be negative.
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
    QMenu *format = addTitled(bar, L("Format"));
    // A null entry becomes a separator here, the counterpart of sep in the lists of ids.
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
    // A configuration that fails to load and one that leaves the switch unset both count as off.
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
    // Hiding a menu's own action takes its title off the bar, while the menu and its actions still
    // exist.
    QAction *devItem = dev->menuAction();
    devItem->setProperty(kTagProperty, kDevelopmentTag);
    devItem->setVisible(developerMenuEnabled());
    // The first value comes from a load of the configuration, later ones through this signal. With
    // devItem as the receiver, the connection ends when the item is destroyed.
    QObject::connect(&a, &AppActions::developerMenuChosen, devItem, &QAction::setVisible);

    addMenu(bar, L("Help"), a, { int(Id::sendFeedback) });

    // F10 opens the bar's first menu, as on the other Linux desktops' windows.
    auto *f10 = new QShortcut(QKeySequence(Qt::Key_F10), &bar);
    f10->setContext(Qt::WindowShortcut);
    QObject::connect(f10, &QShortcut::activated, &bar, [bar = &bar] {
        // The item is searched at each press, since the first usable one may change as items are
        // hidden or disabled.
        for (QAction *item : bar->actions()) {
            if (item->isVisible() && item->isEnabled()) {
                bar->setFocus(Qt::ShortcutFocusReason);
                bar->setActiveAction(item);
                return;
            }
        }
    });
}

QAction *MainMenu::developerMenuItem(QMenuBar &bar)
{
    // An item without the tag has an invalid property, which reads as 0 and so can't equal 9169.
    for (QAction *item : bar.actions()) {
        if (item->property(kTagProperty).toInt() == kDevelopmentTag)
            return item;
    }
    return nullptr;
}

} // namespace mirvo
