/*
 * GoogleTest finds these overloads by argument-dependent lookup only if they are declared in the
 * global namespace.
 */
#pragma once

#include <QString>
#include <QStringList>

#include <ostream>

// Readable failure messages for Qt strings.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

// Items are joined unquoted, so an item that itself contains a comma reads like two.
inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '[' << list.join(QStringLiteral(", ")).toStdString() << ']';
}
