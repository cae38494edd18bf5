#include "core/vault/SharedNames.h"

#include <QVarLengthArray>

namespace mirvo {

template<typename Fn> auto SharedNames::withKey(QStringView name, QChar sign, Fn &&fn)
{
    QVarLengthArray<QChar, 64> withSign;
    QStringView text = name;
    if (!sign.isNull()) {
        withSign.append(sign);
        withSign.append(name.data(), name.size());
        text = QStringView(withSign.constData(), withSign.size());
    }
    return fn(Key { text, qHash(text, size_t(0x9e3779b9)) });
}

SharedNames::SharedNames(qsizetype expected)
{
    if (expected > 0) {
        for (Shard &shard : m_shards)
            shard.names.reserve(expected / qsizetype(kShards) + 1);
    }
}

QString SharedNames::of(QStringView name, QChar sign)
{
    return withKey(name, sign, [this](const Key &key) { return of(key); });
}

QString SharedNames::of(const Key &key)
{
    // The table is picked by the top bits of the hash mixed once more; the table's buckets take
    // the low bits, so the two choices stay independent.
    Shard &shard = m_shards[(std::uint64_t(key.hash) * 0x9e3779b97f4a7c15ULL) >> 60];
    static_assert(kShards == 16, "the shift above picks one of 16 tables");
    std::lock_guard lock(shard.mutex);
    const auto found = shard.names.constFind(key);
    if (found != shard.names.cend())
        return found.value();
    QString own = key.text.toString();
    shard.names.emplace(Key { own, key.hash }, own);
    return own;
}

QString SharedNames::Reader::of(QStringView name, QChar sign)
{
    return withKey(name, sign, [this](const Key &key) {
        Recent &recent = m_recent[key.hash % m_recent.size()];
        if (recent.name.isNull() || recent.hash != key.hash || recent.name != key.text) {
            recent.name = m_names.of(key);
            recent.hash = key.hash;
        }
        return recent.name;
    });
}

} // namespace mirvo
