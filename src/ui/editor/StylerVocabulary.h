#pragma once

#include "ui/editor/StyleEnvironment.h"

#include <QDate>
#include <QString>
#include <QUrl>

#include <optional>

namespace mirvo {

// The words the styler reads and writes besides the markup: the targets of links and wikilinks,
// what a click on a link may open, and the words for days that chips show.
class StylerVocabulary
{
public:
    StylerVocabulary() = delete;

    // The address of a Markdown link ("[t](address)", angle brackets taken off) or of a bare
    // address; none when the link has no address.
    static std::optional<QString> linkTarget(const QString &text);
    // The note a wikilink names, without alias and heading.
    static QString wikilinkTarget(const QString &text);
    // What a click on a link may open: http, https and mailto addresses, or an existing,
    // non-executable file relative to the note's folder. Nothing otherwise.
    static std::optional<QUrl> linkURL(const QString &target, const QString &noteDirectory);

    // A day relative to today: "Today", "Tomorrow", "Yesterday", a weekday name within a week,
    // else the date.
    static QString dateWord(QDate date, const StyleEnvironment &env);
    static QString shortDateWord(QDate date, const StyleEnvironment &env);
};

} // namespace mirvo
