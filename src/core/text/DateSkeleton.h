#pragma once

#include <QDateTime>
#include <QString>

namespace mirvo {

// Formats an instant in the locale's own order for a skeleton such as "EEEEddMM" (weekday, day and
// month as the locale writes them). `locale` is an ICU locale id; empty means the current locale.
QString formatDateSkeleton(const QDateTime &when, const QString &skeleton, const QString &locale = QString());

} // namespace mirvo
