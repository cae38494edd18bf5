#include "core/vault/SharedNames.h"

#include <QVarLengthArray>

#include <algorithm>
#include <bit>
#include <cstdint>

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
    // Room for the expected names at three quarters taken, at least a few slots each.
    const size_t perShard = size_t(std::max<qsizetype>(expected, 0)) / kShards + 1;
    const size_t size = std::bit_ceil(std::max<size_t>(16, perShard * 4 / 3 + 1));
    for (Shard &shard : m_shards)
        shard.table.resize(size);
}

void SharedNames::grow(Shard &shard)
{
    std::vector<Slot> old(shard.table.size() * 2);
    old.swap(shard.table);
    const size_t mask = shard.table.size() - 1;
    for (Slot &slot : old) {
        if (slot.mark == 0)
            continue;
        size_t i = (slot.mark >> 1) & mask;
        while (shard.table[i].mark != 0)
            i = (i + 1) & mask;
        shard.table[i] = std::move(slot);
    }
}

QString SharedNames::of(QStringView name, QChar sign)
{
    return withKey(name, sign, [this](const Key &key) { return of(key); });
}

QString SharedNames::of(const Key &key)
{
    // The table is picked by the top bits of the hash mixed once more; the slots take the low
    // bits above the lowest (which every mark has set), so the two choices stay independent.
    Shard &shard = m_shards[(std::uint64_t(key.hash) * 0x9e3779b97f4a7c15ULL) >> 60];
    static_assert(kShards == 16, "the shift above picks one of 16 tables");
    const size_t mark = key.hash | 1;
    std::lock_guard lock(shard.mutex);
    const size_t mask = shard.table.size() - 1;
    size_t i = (mark >> 1) & mask;
    for (; shard.table[i].mark != 0; i = (i + 1) & mask) {
        const Slot &slot = shard.table[i];
        if (slot.mark == mark && QStringView(slot.name) == key.text)
            return slot.name;
    }
    QString own = key.text.toString();
    shard.table[i] = { mark, own };
    if (++shard.taken * 4 > shard.table.size() * 3)
        grow(shard);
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
