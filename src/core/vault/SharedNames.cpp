#include "core/vault/SharedNames.h"

#include <QVarLengthArray>

namespace mirvo {

QString SharedNames::of(QStringView name, QChar sign)
{
    QVarLengthArray<QChar, 64> withSign;
    QStringView key = name;
    if (!sign.isNull()) {
        withSign.append(sign);
        withSign.append(name.data(), name.size());
        key = QStringView(withSign.constData(), withSign.size());
    }
    // The hash picks the table before any lock is taken; the table hashes again with its own
    // seed, which keeps its buckets independent of the choice of table.
    Shard &shard = m_shards[qHash(key, size_t(0x9e3779b9)) % kShards];
    std::lock_guard lock(shard.mutex);
    const auto found = shard.names.constFind(key);
    if (found != shard.names.cend())
        return found.value();
    QString own = key.toString();
    shard.names.insert(QStringView(own), own);
    return own;
}

} // namespace mirvo
