/*
 * Turns the bytes of an update feed into entries, or into one readable reason for refusing them.
 * Control runs from decode() through entry() to field(); the two helpers throw Invalid, and
 * decode() catches it and hands back its text. entryFor() works on a feed that has already been
 * decoded and cannot fail.
 */
#include "core/support/Appcast.h"

#include "core/i18n/Localization.h"
#include "platform/json/Json.h"

#include <nlohmann/json.hpp>

namespace mirvo {

namespace {

using Json = nlohmann::json;

struct Invalid
{
    QString reason;
};

std::optional<QString> field(const Json &entry, const char *key, const QString &member, bool required)
{
    const auto it = entry.find(key);
    // A null optional member counts as absent. A null required one passes this test and is
    // reported by the string check below as not being text.
    if (it == entry.end() || (it->is_null() && !required)) {
        if (required)
            throw Invalid { L("The entry “%1$@” has no “%2$@”.", member, key) };
        return std::nullopt;
    }
    if (!it->is_string())
        throw Invalid { L("“%2$@” of the entry “%1$@” is not text.", member, key) };
    return platform::json::text(*it);
}

std::optional<UpdateEntry> entry(const Json &feed, const char *member)
{
    const auto it = feed.find(member);
    if (it == feed.end() || it->is_null())
        return std::nullopt;
    const QString name = QString::fromLatin1(member);
    if (!it->is_object())
        throw Invalid { L("The entry “%@” is not an object.", name) };
    UpdateEntry e;
    // With `required` set, field() throws for a missing member instead of returning nullopt, which
    // is what permits the dereference here and for the url.
    e.version = *field(*it, "version", name, true);
    e.build = field(*it, "build", name, false);
    e.date = field(*it, "date", name, false);
    e.url = *field(*it, "url", name, true);
    e.sha256 = field(*it, "sha256", name, false);
    e.notes = field(*it, "notes", name, false);
    return e;
}

} // namespace

std::variant<Appcast, QString> Appcast::decode(const QByteArray &json)
{
    // The last argument switches parse exceptions off, so malformed input comes back as a
    // discarded value.
    const Json feed = Json::parse(json.begin(), json.end(), nullptr, false);
    if (feed.is_discarded())
        return L("The update information is not valid JSON.");
    if (!feed.is_object())
        return L("The update information is not a JSON object.");
    try {
        return Appcast { entry(feed, "stable"), entry(feed, "beta") };
    } catch (const Invalid &invalid) {
        return invalid.reason;
    }
}

const std::optional<UpdateEntry> &Appcast::entryFor(const std::optional<QString> &channel) const
{
    // A request for beta without a beta entry falls back to stable, which may itself be empty. The
    // result refers into this Appcast and must not outlive it.
    if (channel && *channel == QLatin1String("beta") && beta)
        return beta;
    return stable;
}

} // namespace mirvo
