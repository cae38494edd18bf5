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
    // The names are spread over several tables by their hash, each with a lock of its own: with
    // one lock for all, the reading threads spent more time waiting for it than looking up.
    static constexpr size_t kShards = 16;
    struct Shard
    {
        std::mutex mutex;
        // The keys view the characters of their own values, which never move while the value
        // lives.
        QHash<QStringView, QString> names;
    };
    std::array<Shard, kShards> m_shards;
};

} // namespace mirvo
