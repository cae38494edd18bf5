/*
 * Pins the exact refusal of the tray role, its stream and its exit status.
 */
#include "app/MirvoProcess.h"
#include "support/TestEnv.h"

#include <QDir>

using mirvo::test::MirvoProcess;

TEST(TrayRole, WithoutASystemTraySaysSoOnStandardErrorAndExitsWithOne)
{
    MirvoProcess mirvo;
    const QString vault = mirvo.home() + QStringLiteral("/Vault");
    ASSERT_TRUE(QDir().mkpath(vault));
    mirvo::test::writeFile(mirvo.configFile(),
        QStringLiteral(R"({"vaultPath": "%1", "targetCalendarName": "Mirvo",
        "defaultDurationMinutes": 60})")
            .arg(vault)
            .toUtf8());

    // The environment still names Qt's `offscreen` platform, which starts without a display but
    // offers no tray, so the run gets past the display check.
    const MirvoProcess::Result r = mirvo.run({ QStringLiteral("ui") });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, QString());
    EXPECT_EQ(r.err.toStdString(),
        "❌ Kein Infobereich (System Tray) verfügbar — „mirvo ui“ braucht eine Arbeitsumgebung mit "
        "Infobereich.\n");
}
