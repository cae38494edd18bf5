#include "WindowRoles.h"

#include "core/commands/CommandLine.h"
#include "core/commands/Wizard.h"
#include "core/config/Config.h"
#include "core/config/QuorvelError.h"
#include "core/support/InterfaceLocale.h"
#include "platform/network/NetworkGet.h"
#include "ui/shell/AppLauncher.h"
#include "ui/shell/DisplayProbe.h"
#include "ui/shell/TrayEventPreview.h"
#include "ui/style/PlaceholderTone.h"
#include "ui/tray/TrayApp.h"

#include <QApplication>
#include <QStringList>

#include <optional>

using namespace mirvo;

namespace {
// Without a valid configuration the setup wizard makes it first.
Config configOrWizard()
{
    if (std::optional<Config> config = Config::load())
        return *config;
    Result<Config> made = Wizard::run();
    if (!made.ok())
        throw QuorvelError(made.error());
    return std::move(made).value();
}
} // namespace

extern "C" __attribute__((visibility("default"))) int mirvo_window_main(int *argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < *argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine cl = CommandLine::parse(arguments);
    // The window and the tray fetch covers and photos; the roles without this module never do.
    platform::NetworkGet::install();

    if (cl.command == u"ui") {
        return CommandLine::runGuarded([&] {
            DisplayProbe::require(QStringLiteral("mirvo ui"), *argc, argv);
            // Before the wizard, which may already open the calendar store.
            QApplication app(*argc, argv);
            PlaceholderTone::follow(app);
            InterfaceLocale::install();
            const Config config = configOrWizard();
            // The preview of an event builds its state at the first preview and keeps it.
            TrayEventPreview preview(config);
            TrayApp::run(config, [&preview](const QString &eventKey, const QPoint &near) {
                return preview.show(eventKey, near);
            });
            return Done();
        });
    }
    int status = 0;
    // What follows the command are files to open (a desktop passes them so).
    const QStringList notes = cl.effectiveArgs.mid(1);
    const int guarded = CommandLine::runGuarded([&] {
        status = AppLauncher::runApp(*argc, argv, notes);
        return Done();
    });
    return guarded != 0 ? guarded : status;
}
