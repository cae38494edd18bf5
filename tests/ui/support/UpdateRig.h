#pragma once

#include "../../core/work/ManualScheduler.h"

#include "core/i18n/Localization.h"
#include "support/TestEnv.h"
#include "ui/support/UpdateCheck.h"

#include <QSignalSpy>
#include <QUrl>

#include <gtest/gtest.h>

namespace mirvo::test {

// An update checker of its own over a clock the test moves, in a temporary HOME whose feeds are
// files.
struct UpdateRig
{
    UpdateRig() { Localization::setActiveLanguage(QStringLiteral("en")); }

    // A feed file with this text, as the address a configuration names.
    QString feed(const QByteArray &json, const QString &name = QStringLiteral("appcast.json"))
    {
        return QUrl::fromLocalFile(home.write(name, json)).toString();
    }
    static Config configFor(const QString &address, std::optional<QString> channel = std::nullopt)
    {
        Config config;
        config.updateFeed = address;
        config.updateChannel = std::move(channel);
        return config;
    }
    // Runs one check to its end.
    void run(const Config &config, bool force = false)
    {
        QSignalSpy done(&updates, &UpdateCheck::checked);
        updates.check(config, force);
        if (done.isEmpty()) {
            ASSERT_TRUE(done.wait(5000)) << "the check did not end";
        }
    }
    // Offers the entry of a stable-only feed through a forced check.
    void offer(const QByteArray &entry)
    {
        run(configFor(feed("{\"stable\":" + entry + "}", QStringLiteral("offer.json"))), true);
    }

    TempHome home;
    std::shared_ptr<ManualScheduler> clock = std::make_shared<ManualScheduler>();
    UpdateCheck updates { clock };
};

} // namespace mirvo::test
