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
    // The name as a string shared with every earlier call for the same characters. `sign`, when
    // not null, is put before the name ("#" and "tag" give "#tag").
    QString of(QStringView name, QChar sign = QChar());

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
