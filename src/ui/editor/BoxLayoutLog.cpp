/*
 * Appends messages to kasten.log in the logs folder; write does not test the switch itself, so
 * callers ask isOn first.
 */
#include "ui/editor/BoxLayoutLog.h"

#include "platform/paths/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace mirvo {

namespace {

std::optional<bool> &switchSetting()
{
    static std::optional<bool> setting;
    return setting;
}

} // namespace

bool BoxLayoutLog::isOn()
{
    // The override is asked before the static below is reached, so the environment and the marker
    // file are first read when no override is set.
    if (const std::optional<bool> set = switchSetting())
        return *set;
    static const bool on = qEnvironmentVariableIsSet("MIRVO_DEBUG_BOX")
        || QFileInfo::exists(platform::Paths::logsDir() + QStringLiteral("/kasten.debug"));
    return on;
}

void BoxLayoutLog::setOn(std::optional<bool> on)
{
    switchSetting() = on;
}

void BoxLayoutLog::write(const QString &message)
{
    // The log must never get in the way of editing: every failure is ignored.
    const QString dir = platform::Paths::logsDir();
    QDir().mkpath(dir);
    QFile file(dir + QStringLiteral("/kasten.log"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    file.write((message + u'\n').toUtf8());
}

} // namespace mirvo
