#pragma once

#include <QStringList>

namespace mirvo {

// The symbols the icon picker offers, in the order it shows them.
class QuorvelIcons
{
public:
    QuorvelIcons() = delete;

    static const QStringList &all();
    // The names holding the query (lower case, blanks and tabs trimmed), in table order; all of
    // them for an empty query.
    static QStringList filtered(const QString &query);
};

} // namespace mirvo
