#include "recording/language/LocalLanguageModel.h"

#include "core/config/Config.h"

#include <QTimer>

namespace mirvo {

// Filled in by the helper's start and the HTTP client.
struct LocalLanguageModel::Private
{
    Options options;
};

LocalLanguageModel &LocalLanguageModel::shared()
{
    static auto *const instance = new LocalLanguageModel(Options {});
    return *instance;
}

LocalLanguageModel::LocalLanguageModel(Options options, QObject *parent)
    : LanguageModelClient(parent)
    , d(new Private { std::move(options) })
{ }

LocalLanguageModel::~LocalLanguageModel()
{
    delete d;
}

bool LocalLanguageModel::available(const Config &) const
{
    return false;
}

void LocalLanguageModel::generate(
    const Config &, const std::optional<QString> &, const QString &, int, QObject *context, Done done)
{
    QTimer::singleShot(0, context, [done] {
        done(LanguageModelResult { std::nullopt, QStringLiteral("-") });
    });
}

std::optional<QString> LocalLanguageModel::disabledReason() const
{
    return std::nullopt;
}

void LocalLanguageModel::stop()
{ }

QString LocalLanguageModel::helperProgram() const
{
    return {};
}

std::optional<QString> LocalLanguageModel::activeModel(const Config &) const
{
    return std::nullopt;
}

std::optional<QString> LocalLanguageModel::preferredModel(const QString &)
{
    return std::nullopt;
}

std::optional<quint16> LocalLanguageModel::freePort()
{
    return std::nullopt;
}

} // namespace mirvo
