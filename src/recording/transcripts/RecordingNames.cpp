#include "recording/transcripts/RecordingNames.h"

#include <QFileInfo>

namespace mirvo {

std::optional<QString> RecordingNames::withoutNumberSuffix(const QString &baseName)
{
    if (!baseName.endsWith(u')'))
        return std::nullopt;
    const qsizetype open = baseName.lastIndexOf(QStringLiteral(" ("));
    if (open < 0)
        return std::nullopt;
    const QStringView digits = QStringView(baseName).mid(open + 2, baseName.size() - open - 3);
    if (digits.isEmpty())
        return std::nullopt;
    for (const QChar c : digits) {
        if (!c.isNumber())
            return std::nullopt;
    }
    return baseName.left(open);
}

bool RecordingNames::isRecordingOf(const QString &fileName, const QString &noteBase)
{
    const QFileInfo info(fileName);
    if (info.suffix().toLower() != QStringLiteral("m4a"))
        return false;
    const QString base = info.completeBaseName();
    return base == noteBase || withoutNumberSuffix(base) == noteBase;
}

QString RecordingNames::encodedFileName(const QString &name)
{
    // The unreserved characters stay as they are anyway; these are the rest of the URL path set,
    // without the parentheses, which a Markdown link target must not hold bare.
    static const QByteArray pathCharacters = QByteArrayLiteral("!$&'*+,/:=@");
    return QString::fromLatin1(name.toUtf8().toPercentEncoding(pathCharacters));
}

} // namespace mirvo
