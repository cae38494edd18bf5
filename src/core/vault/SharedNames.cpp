#include "core/vault/SharedNames.h"

namespace mirvo {

QString SharedNames::of(QStringView name, QChar sign)
{
    std::lock_guard lock(m_mutex);
    QStringView key = name;
    if (!sign.isNull()) {
        m_scratch.resize(0);
        m_scratch.append(sign);
        m_scratch.append(name);
        key = m_scratch;
    }
    const auto found = m_names.constFind(key);
    if (found != m_names.cend())
        return found.value();
    QString own = key.toString();
    m_names.insert(QStringView(own), own);
    return own;
}

} // namespace mirvo
