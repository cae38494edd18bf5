#pragma once

#include "core/text/TextRange.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace mirvo {

// The minutes block in a note and the model's answer it is made from. The block stands directly
// above its transcript section:
//
//   ### Minutes <!-- protokoll:TOKEN -->
//
//   **Topics**
//   - …
//
//   <!-- /protokoll -->
//
// The token ties the block to its transcript, so a later run replaces it in place. Pure text
// functions.
class MinutesBlock
{
public:
    MinutesBlock() = delete;

    struct Section
    {
        QString title;
        QStringList items;
        bool operator==(const Section &) const = default;
    };

    static QString endMarker() { return QStringLiteral("<!-- /protokoll -->"); }
    static QString startMarker(const QString &token);
    // The heading and the start marker.
    static QString startLine(const QString &token);

    // The topics, decisions and open items of the model's answer, in that order; sections without
    // items are left out, so an answer without marks gives none.
    static QList<Section> sections(const QString &answer);
    // The block's text, ending with the end marker (no line break).
    static QString block(const QString &token, const QList<Section> &sections);
    // From the start of the token's start-marker line to the end marker and up to two line feeds
    // after it; without an end marker the start line alone. None without a block of the token.
    static std::optional<TextRange> range(const QString &token, const QString &text);
    // The token of a block that stands right above `sectionStart` (only blank lines between), so
    // that a run for a transcript that lost its placeholder reuses it instead of adding a second.
    static std::optional<QString> tokenAbove(qsizetype sectionStart, const QString &text);
    // An item as the note may hold it: one line without control characters that cannot open or
    // close a comment or open a transcript placeholder, so the model's text never forms a marker
    // of this program.
    static QString plainItem(QString item);
};

} // namespace mirvo
