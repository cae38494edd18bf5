#include "core/vault/SharedNames.h"

#include <QVarLengthArray>

namespace mirvo {

QString SharedNames::of(QStringView name, QChar sign)
{
    QVarLengthArray<QChar, 64> withSign;
    QStringView text = name;
    if (!sign.isNull()) {
        withSign.append(sign);
        withSign.append(name.data(), name.size());
        text = QStringView(withSign.constData(), withSign.size());
    }
    const Key key { text, qHash(text, size_t(0x9e3779b9)) };
    // The table is picked by the top bits of the hash mixed once more; the table's buckets take
    // the low bits, so the two choices stay independent.
    Shard &shard = m_shards[(std::uint64_t(key.hash) * 0x9e3779b97f4a7c15ULL) >> 60];
    static_assert(kShards == 16, "the shift above picks one of 16 tables");
    {
        std::lock_guard lock(shard.mutex);
        const auto found = shard.names.constFind(key);
        if (found != shard.names.cend())
            return found.value();
    }
    // A new name's string is made outside the lock; another thread may have added the same name
    // meanwhile, and the first one stays.
    QString own = text.toString();
    std::lock_guard lock(shard.mutex);
    const auto found = shard.names.constFind(key);
    if (found != shard.names.cend())
        return found.value();
    shard.names.insert(Key { own, key.hash }, own);
    return own;
}

} // namespace mirvo
