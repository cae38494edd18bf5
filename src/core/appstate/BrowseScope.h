#pragma once

#include <QDateTime>
#include <QString>

#include <variant>

namespace mirvo {

// What the note list shows.
class BrowseScope
{
public:
    enum class Kind { folder, tag, day, recent, archive, templates, trash, tasks, recordings, graph };

    static BrowseScope folder(const QString &path) { return BrowseScope(Kind::folder, path); }
    static BrowseScope tag(const QString &tag) { return BrowseScope(Kind::tag, tag); }
    static BrowseScope day(const QDateTime &when) { return BrowseScope(Kind::day, when); }
    static BrowseScope of(Kind plainKind) { return BrowseScope(plainKind, std::monostate()); }

    Kind kind() const { return m_kind; }
    // The folder path or the tag; empty for the other kinds.
    QString text() const;
    // The day's instant; invalid for the other kinds.
    QDateTime when() const;

    // The heading of the list; `now` decides what counts as today.
    QString title(const QDateTime &now = QDateTime::currentDateTime()) const;
    QString symbol() const;

    // Days compare as exact instants.
    bool operator==(const BrowseScope &) const = default;

private:
    using Payload = std::variant<std::monostate, QString, QDateTime>;
    BrowseScope(Kind k, Payload p)
        : m_kind(k)
        , m_payload(std::move(p))
    { }

    Kind m_kind;
    Payload m_payload;
};

} // namespace mirvo
