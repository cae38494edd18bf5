#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace mirvo {

// The program's own error: one user-readable message, shown unchanged.
class QuorvelError : public std::exception
{
public:
    explicit QuorvelError(const QString &message)
        : m_message(message)
        , m_utf8(message.toUtf8())
    { }

    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace mirvo
