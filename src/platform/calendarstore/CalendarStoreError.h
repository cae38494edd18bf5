#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace mirvo::platform {

// A write to the calendar store that did not happen; the message names the file and the cause.
class CalendarStoreError : public std::exception
{
public:
    explicit CalendarStoreError(const QString &message)
        : m_message(message)
        , m_utf8(message.toUtf8())
    { }

    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace mirvo::platform
