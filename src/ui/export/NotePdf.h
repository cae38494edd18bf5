#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class QTextDocument;

namespace mirvo {

// The PDF of a note as the editor shows it: laid out in the light appearance on A4 pages, styled
// by the editor's own pass (see FullStyling) and painted with its decorations, pages broken
// between lines only.
class NotePdf
{
public:
    NotePdf() = delete;

    // Page geometry in points.
    static constexpr double kPaperWidth = 595;
    static constexpr double kPaperHeight = 842;
    static constexpr double kMarginTopBottom = 40;
    static constexpr double kMarginLeftRight = 36;
    static constexpr double kColumnWidth = kPaperWidth - 2 * kMarginLeftRight;
    static constexpr double kPageHeight = kPaperHeight - 2 * kMarginTopBottom;

    // The PDF of a Markdown text; none when it cannot be made. Without live rendering the
    // markup is printed as written, as the editor then shows it.
    static std::optional<QByteArray> renderPDF(const QString &markdown, bool liveRender = true);

    // Where each page begins in the document (its coordinates): at the top of the first line
    // that no longer fits on the page before, so that no line is cut. A line taller than a page
    // gets a page of its own.
    static QList<double> pageStarts(const QTextDocument &doc, double pageHeight);
};

} // namespace mirvo
