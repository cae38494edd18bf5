#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <mutex>
#include <vector>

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
    };
    // Calls `fn` with the key of the name with its sign.
    template<typename Fn> static auto withKey(QStringView name, QChar sign, Fn &&fn);
    QString of(const Key &key);

    // The names are spread over several tables by their hash, each with a lock of its own, on a
    // cache line of its own: the reading threads look up tens of thousands of names, most of them
    // link targets met once. Each table is open-addressed, the hash beside the name in one slot,
    // so that a look-up reads a slot and the characters it compares, and nothing else.
    static constexpr size_t kShards = 16;
    struct Slot
    {
        size_t mark = 0; // the name's hash with the lowest bit set; 0 for a free slot
        QString name;
    };
    struct alignas(64) Shard
    {
        std::mutex mutex;
        std::vector<Slot> table; // a power of two of them, at most three quarters taken
        size_t taken = 0;
    };
    static void grow(Shard &shard);
    std::array<Shard, kShards> m_shards;
};

} // namespace mirvo
