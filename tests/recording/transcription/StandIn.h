#pragma once

#include "support/TestEnv.h"

#include <QFile>
#include <QString>

namespace mirvo::test {

// A stand-in helper program: a shell script written into the temporary HOME's "libexec/mirvo"
// folder and made executable. Its arguments go one per line into "<name>.args" beside it, so a
// test reads exactly what the program was given.
inline QString writeStandIn(const TempHome &home, const QString &name, const QByteArray &body)
{
    const QString path = home.write(
        QStringLiteral("libexec/mirvo/") + name, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n" + body);
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeUser);
    return path;
}

inline QStringList standInArguments(const QString &program)
{
    QString text = QString::fromUtf8(readFile(program + QStringLiteral(".args")));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

} // namespace mirvo::test
