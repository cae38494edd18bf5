#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

#include <array>
#include <mutex>

namespace mirvo {

// One string per distinct name (a tag, a link target) among the notes one build reads, shared by
// every note that names it. Tags and link targets repeat across a vault; a string of their own in
// each note costs an allocation and its header every time. Safe to use from the reading threads.
class SharedNames
{
public:
    // Room for about `expected` names, so that the tables are not grown step by step while the
    // threads wait on them.
    explicit SharedNames(qsizetype expected = 0);

    // The name as a string shared with every earlier call for the same characters. `sign`, when
    // not null, is put before the name ("#" and "tag" give "#tag").
    QString of(QStringView name, QChar sign = QChar());

    // One reading thread's way to the names. It remembers the names it met last, each in a place
    // picked by its hash, and finds those again without taking a lock: a vault's few tags come up
    // in note after note, and every thread asking for them took the same table's lock.
    class Reader
    {
    public:
        explicit Reader(SharedNames &names)
            : m_names(names)
        { }
        Reader(const Reader &) = delete;
        Reader &operator=(const Reader &) = delete;

        // What SharedNames::of gives.
        QString of(QStringView name, QChar sign = QChar());

    private:
        struct Recent
        {
            size_t hash = 0;
            QString name;
        };
        SharedNames &m_names;
        std::array<Recent, 256> m_recent;
    };

private:
    // A name with its hash, taken once before any lock: the table compares the hashes before the
    // characters, and link targets differing in a digit or two ("Notiz 1598", "Notiz 2316") are
    // the rule.
    struct Key
    {
        QStringView text;
        size_t hash;
        friend bool operator==(const Key &a, const Key &b) { return a.hash == b.hash && a.text == b.text; }
        friend size_t qHash(const Key &key, size_t seed) { return key.hash ^ seed; }
    };
    // Calls `fn` with the key of the name with its sign.
    template<typename Fn> static auto withKey(QStringView name, QChar sign, Fn &&fn);
    QString of(const Key &key);

    // The names are spread over several tables by their hash, each with a lock of its own, on a
    // cache line of its own: the reading threads look up tens of thousands of names.
    static constexpr size_t kShards = 16;
    struct alignas(64) Shard
    {
        std::mutex mutex;
        // The keys view the characters of their own values, which never move while the value
        // lives.
        QHash<Key, QString> names;
    };
    std::array<Shard, kShards> m_shards;
};

} // namespace mirvo
