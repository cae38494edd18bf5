/*
 * Holds a sidebar entry as a kind plus a payload that depends on it: a string for files, folders
 * and tags, an int for a day, nothing for the plain kinds. The static factories build the values,
 * which compare and hash by content.
 */
#pragma once

#include <QHashFunctions>
#include <QString>

#include <variant>

namespace mirvo {

// The entry selected in the sidebar.
class SidebarSelection
{
public:
    enum class Kind { file, folder, tag, daily, recent, archive, templates, trash, tasks, recordings, graph };

    static SidebarSelection file(const QString &path) { return SidebarSelection(Kind::file, path); }
    static SidebarSelection folder(const QString &path) { return SidebarSelection(Kind::folder, path); }
    static SidebarSelection tag(const QString &tag) { return SidebarSelection(Kind::tag, tag); }
    // A day as an offset from today: 0 today, -1 yesterday, 1 tomorrow.
    static SidebarSelection daily(int offset) { return SidebarSelection(Kind::daily, offset); }
    // For kinds without a payload: of(Kind::daily) would be unequal to daily(0), although
    // dayOffset() gives 0 for both.
    static SidebarSelection of(Kind plainKind) { return SidebarSelection(plainKind, std::monostate()); }

    Kind kind() const { return m_kind; }
    QString text() const
    {
        const auto *s = std::get_if<QString>(&m_payload);
        return s ? *s : QString();
    }
    int dayOffset() const
    {
        const auto *d = std::get_if<int>(&m_payload);
        return d ? *d : 0;
    }

    bool operator==(const SidebarSelection &) const = default;

    friend size_t qHash(const SidebarSelection &s, size_t seed = 0)
    {
        // Equal selections hash alike, since the accessor that does not fit the payload yields its
        // fixed default.
        return qHashMulti(seed, int(s.m_kind), s.text(), s.dayOffset());
    }

private:
    using Payload = std::variant<std::monostate, QString, int>;
    SidebarSelection(Kind k, Payload p)
        : m_kind(k)
        , m_payload(std::move(p))
    { }

    Kind m_kind;
    Payload m_payload;
};

} // namespace mirvo
