#pragma once

// The PDF as a reader sees it, through poppler's command-line tools: the text of a page, the page
// count and size, a page as a picture.
#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <optional>

namespace mirvo::test {

inline std::optional<QByteArray> runTool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return p.readAllStandardOutput();
}

// The text of page `page` (1-based), or of all pages when 0, in reading order.
inline QString pdfText(const QString &pdf, int page = 0)
{
    QStringList args;
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
             << QString::number(page);
    args << QStringLiteral("-layout") << pdf << QStringLiteral("-");
    return QString::fromUtf8(runTool(QStringLiteral("pdftotext"), args).value_or(QByteArray()));
}

// A field of pdfinfo's report ("Pages", "Page size").
inline QString pdfInfo(const QString &pdf, const QString &field)
{
    const QString out = QString::fromUtf8(runTool(QStringLiteral("pdfinfo"), { pdf }).value_or(QByteArray()));
    const QRegularExpression re(
        QStringLiteral("^") + QRegularExpression::escape(field) + QStringLiteral(":\\s*(.*)$"),
        QRegularExpression::MultilineOption);
    const auto m = re.match(out);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

// Page `page` (1-based) at 80 dots per inch, written into `dir`.
inline QImage pdfPage(const QString &pdf, const QString &dir, int page)
{
    const QString prefix = QDir(dir).filePath(QStringLiteral("page%1").arg(page));
    const QString number = QString::number(page);
    if (!runTool(QStringLiteral("pdftoppm"),
            { QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-f"),
                number, QStringLiteral("-l"), number, QStringLiteral("-singlefile"), pdf, prefix }))
        return {};
    return QImage(prefix + QStringLiteral(".png"));
}

inline QImage pdfFirstPage(const QString &pdf, const QString &dir)
{
    return pdfPage(pdf, dir, 1);
}

} // namespace mirvo::test
