// Names and texts that come from outside the program (note files, calendar events, a photo
// service, an assistant client's configuration) look like markup here; each place that shows
// them must put their characters on the screen, not what the markup would draw.
#include "PaintedText.h"
#include "UiRig.h"
#include "planning/PreviewRig.h"

#include "core/appstate/BrowseScope.h"
#include "core/appstate/OpenNote.h"
#include "core/assistant/MCPClientConfig.h"
#include "mcp/MCPToolLister.h"
#include "ui/folderlist/FolderListView.h"
#include "ui/notepane/CoverBanner.h"
#include "ui/notepane/NoteTabBar.h"
#include "ui/planning/EventPreviewHeader.h"
#include "ui/settings/MCPSettingsPane.h"
#include "ui/shell/PanePorts.h"

#include <QHelpEvent>
#include <QListWidget>
#include <QTest>
#include <QToolTip>

#include <functional>

#include <gtest/gtest.h>

using namespace mirvo;
using namespace mirvo::test;

namespace {

// A heading tag and an entity: markup would draw a large "Plan & Co".
const QString kName = QStringLiteral("<h1>Plan &amp; Co");

QString noteTabToolTip(const QString &name)
{
    UiRig rig;
    const QString file = rig.put(name + QStringLiteral(".md"));
    rig.start();
    rig.state->note().open(file);
    NoteTabBar bar(notePanePortsOf(*rig.state));
    bar.resize(700, 40);
    bar.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&bar));
    const QPoint at = bar.tabRect(file).center();
    QHelpEvent help(QEvent::ToolTip, at, bar.mapToGlobal(at));
    QCoreApplication::sendEvent(&bar, &help);
    const QString tip = QToolTip::text();
    QToolTip::hideText();
    return paintedText(tip);
}

QString noteListToolTip(const QString &name)
{
    UiRig rig;
    rig.put(QStringLiteral("Projects/") + name + QStringLiteral(".md"));
    rig.start();
    FolderListView view(folderListPortsOf(*rig.state));
    view.resize(320, 600);
    view.show();
    view.setScope(BrowseScope::folder(rig.vault + QStringLiteral("/Projects")));
    const auto *rows = view.findChild<QListWidget *>(QStringLiteral("folderListRows"));
    if (!rows || rows->count() != 1)
        return QStringLiteral("no single row");
    return paintedText(rows->item(0)->toolTip());
}

QString eventTitle(const QString &name)
{
    PreviewRig rig;
    const QString day = PreviewRig::today();
    rig.home.item("e.ics", "uid-e", name, day + " 09:00", day + " 10:00");
    rig.start();
    const auto view = rig.show("uid-e");
    return paintedText(*view->header()->titleText());
}

QString photoCredit(const QString &name)
{
    TempHome home;
    CoverBanner banner;
    banner.resize(600, CoverBanner::kHeight);
    banner.setCover(QStringLiteral("color:ink"), home.filePath("Vault"), name,
        QStringLiteral("https://unsplash.com/@eve"));
    return paintedText(banner.creditMarkup(), Qt::RichText);
}

QString assistantServerToolTip(const QString &name)
{
    UiRig rig;
    rig.start();
    MCPClientConfig::setExecutableForTesting(QStringLiteral("/opt/Mirvo/mirvo"));
    MCPToolLister::install();
    rig.home.write(QStringLiteral(".claude.json"),
        R"({"mcpServers": {"mirvo": {"command": ")" + name.toUtf8() + R"(/quorvel", "args": ["mcp"]}}})");
    MCPSettingsPane pane(*rig.state, rig.state->status(), nullptr, {});
    pane.show();
    const auto *status = pane.findChild<QWidget *>(QStringLiteral("copyClaudeCodeStatus"));
    const QString tip = status ? status->toolTip() : QStringLiteral("no status");
    MCPClientConfig::setExecutableForTesting(std::nullopt);
    return paintedText(tip);
}

struct OutsideCase
{
    const char *name;
    std::function<QString(const QString &)> shown;
};

class OutsideText : public testing::TestWithParam<OutsideCase>
{
};

TEST_P(OutsideText, ShowsTheCharactersNotTheMarkup)
{
    Localization::setActiveLanguage(QStringLiteral("en"));
    const QString shown = GetParam().shown(kName);
    EXPECT_TRUE(shown.contains(kName)) << shown.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Places, OutsideText,
    testing::Values(OutsideCase { "NoteTabToolTip", noteTabToolTip },
        OutsideCase { "NoteListToolTip", noteListToolTip }, OutsideCase { "EventTitle", eventTitle },
        OutsideCase { "PhotoCredit", photoCredit },
        OutsideCase { "AssistantServerToolTip", assistantServerToolTip }),
    [](const testing::TestParamInfo<OutsideCase> &row) { return std::string(row.param.name); });

} // namespace
