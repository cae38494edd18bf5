#pragma once

#include <QByteArray>
#include <QString>

#include <libical/ical.h>

#include <memory>

namespace mirvo::platform {

// Ownership of libical objects at the C boundary.
struct IcalComponentDeleter
{
    void operator()(icalcomponent *c) const { icalcomponent_free(c); }
};
struct IcalPropertyDeleter
{
    void operator()(icalproperty *p) const { icalproperty_free(p); }
};
struct IcalIteratorDeleter
{
    void operator()(icalrecur_iterator *it) const { icalrecur_iterator_free(it); }
};
using IcalComponentPtr = std::unique_ptr<icalcomponent, IcalComponentDeleter>;
using IcalPropertyPtr = std::unique_ptr<icalproperty, IcalPropertyDeleter>;
using IcalIteratorPtr = std::unique_ptr<icalrecur_iterator, IcalIteratorDeleter>;

// Small helpers over libical's text and time types.
class Ical
{
public:
    // The VCALENDAR of a file's bytes (the first one when there are several); null when the bytes
    // hold none.
    static IcalComponentPtr parseCalendar(const QByteArray &bytes);
    static QByteArray serialize(icalcomponent *component);

    static QString text(const char *s) { return s ? QString::fromUtf8(s) : QString(); }
    static QString tzid(icalproperty *property);

    // A time's fields as seconds since the epoch, read as if UTC (a wall-clock reading).
    static qint64 fieldSecs(const icaltimetype &t);
    static icaltimetype fromFieldSecs(qint64 secs, bool isDate);
    static icaltimetype utcTime(qint64 utcSecs);

    static void removeAll(icalcomponent *component, icalproperty_kind kind);
    static void removeAllComponents(icalcomponent *component, icalcomponent_kind kind);
    // Replaces every property of that kind with the given one (taking it over).
    static void replace(icalcomponent *component, icalproperty_kind kind, icalproperty *property);
};

} // namespace mirvo::platform
