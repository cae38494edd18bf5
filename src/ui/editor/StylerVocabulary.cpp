// Fonts, paragraph values, the link resolver and the box-layout log of the styler.
#include "ui/editor/MarkdownStyler.h"
#include "ui/editor/StylerPatterns.h"

#include "platform/paths/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>

namespace mirvo {

const QFont &MarkdownStyler::baseFont()
{
    static const QFont font = [] {
        QFont f;
        f.setPointSizeF(15);
        return f;
    }();
    return font;
}

const QFont &MarkdownStyler::monoFont()
{
    static const QFont font = [] {
        QFont f(QStringLiteral("monospace"));
        f.setStyleHint(QFont::Monospace);
        f.setFixedPitch(true);
        f.setPointSizeF(13.5);
        f.setWeight(QFont::Normal);
        return f;
    }();
    return font;
}

QFont MarkdownStyler::headingFont(int level)
{
    static const double sizes[] = { 26, 20, 17, 16, 15, 15 };
    QFont f;
    f.setPointSizeF(sizes[std::clamp(level, 1, 6) - 1]);
    f.setWeight(level <= 2 ? QFont::Bold : QFont::DemiBold);
    return f;
}

const ParagraphStyle &MarkdownStyler::foldedParagraph()
{
    static const ParagraphStyle style { 0, 0, 0, 0.001, 0.001 };
    return style;
}

double MarkdownStyler::dividerBaselineLift()
{
    static const double lift = [] {
        // Without a GUI application there is no font database to measure with; the usual line
        // height of a 15-point font stands in.
        const double lineHeight = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
            ? QFontMetricsF(baseFont()).lineSpacing()
            : baseFont().pointSizeF() * 1.2;
        const double v = (34.0 - lineHeight) / 2.0;
        return v > 0 ? v : 0.0;
    }();
    return lift;
}

QString MarkdownStyler::transcriptEndToken()
{
    return QStringLiteral("<!-- /transkript -->");
}

const QRegularExpression &MarkdownStyler::colorSpan()
{
    return StylerPatterns::get().colorSpan;
}

const QRegularExpression &MarkdownStyler::transcriptEnd()
{
    return StylerPatterns::get().transcriptEnd;
}

namespace {

std::optional<bool> &debugBoxSetting()
{
    static std::optional<bool> setting;
    return setting;
}

} // namespace

bool MarkdownStyler::debugBox()
{
    if (const std::optional<bool> set = debugBoxSetting())
        return *set;
    static const bool on = qEnvironmentVariableIsSet("MIRVO_DEBUG_BOX")
        || QFileInfo::exists(platform::Paths::logsDir() + QStringLiteral("/kasten.debug"));
    return on;
}

void MarkdownStyler::setDebugBox(std::optional<bool> on)
{
    debugBoxSetting() = on;
}

void MarkdownStyler::debugLog(const QString &message)
{
    // The log must never get in the way of editing: every failure is ignored.
    const QString dir = platform::Paths::logsDir();
    QDir().mkpath(dir);
    QFile file(dir + QStringLiteral("/kasten.log"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    file.write((message + u'\n').toUtf8());
}

std::optional<QUrl> MarkdownStyler::linkURL(const QString &target, const QString &noteDirectory)
{
    const QUrl url(target, QUrl::StrictMode);
    if (url.isValid() && !url.scheme().isEmpty()) {
        const QString scheme = url.scheme().toLower();
        if (scheme == u"http" || scheme == u"https" || scheme == u"mailto")
            return url;
        return std::nullopt;
    }
    QString decoded = QUrl::fromPercentEncoding(target.toUtf8());
    if (decoded.isEmpty())
        decoded = target;
    const QString path = QDir::cleanPath(noteDirectory + u'/' + decoded);
    const QFileInfo info(path);
    if (!info.exists() || info.isDir() || info.isExecutable())
        return std::nullopt;
    return QUrl::fromLocalFile(path);
}

} // namespace mirvo
