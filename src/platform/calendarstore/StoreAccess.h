#pragma once

#include <QString>
#include <QStringList>

namespace mirvo::platform {

// The roots the store has been used with, kept in the state folder. A root that was used before
// and is now missing or empty is an unmounted or half-synced store, not a store without events.
class StoreAccess
{
public:
    static QString recordFile();
    static bool wasUsed(const QString &root);
    static void recordUse(const QString &root);
};

} // namespace mirvo::platform
