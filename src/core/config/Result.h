#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace mirvo {

// Why a step failed, in words the user reads unchanged.
struct Failure
{
    QString message;
};

// How core hands a failure back: the step's value, or the failure's message. Nothing in core
// throws for a failure the user is to read; the caller looks at ok() and shows error().
template<typename T> class [[nodiscard]] Result
{
public:
    Result(T value)
        : m_value(std::move(value))
    { }
    Result(Failure failure)
        : m_error(std::move(failure.message))
    { }

    bool ok() const { return m_value.has_value(); }
    // Only after ok(); a value asked of a failure is a fault of the caller and throws
    // std::bad_optional_access rather than read what is not there.
    const T &value() const & { return m_value.value(); }
    T &value() & { return m_value.value(); }
    T &&value() && { return std::move(m_value).value(); }
    // Empty when the step went.
    const QString &error() const { return m_error; }

private:
    std::optional<T> m_value;
    QString m_error;
};

// A step without a value: it went, or it failed with a message.
template<> class [[nodiscard]] Result<void>
{
public:
    Result() = default;
    Result(Failure failure)
        : m_failed(true)
        , m_error(std::move(failure.message))
    { }

    bool ok() const { return !m_failed; }
    const QString &error() const { return m_error; }

private:
    bool m_failed = false;
    QString m_error;
};

using Done = Result<void>;

} // namespace mirvo
