#include "ui/settings/LanguageModelProbe.h"

#include "core/i18n/Localization.h"

#include <QTextBoundaryFinder>

namespace mirvo {

QString LanguageModelProbe::prompt()
{
    // The model is asked in German because the minutes it writes are German.
    return QStringLiteral(
        "Fasse den folgenden Besprechungsabschnitt in einem Satz zusammen. Gib NUR die Zusammenfassung "
        "zurück, ohne Erklärungen:\n\nDas Meeting gestern war sehr produktiv, wir haben über die neue "
        "Preisliste gesprochen und Herr Lorvek wird die Unterlagen bis Freitag an alle Teilnehmer "
        "verschicken.");
}

std::optional<Config> LanguageModelProbe::configuration(const QString &chosenModel)
{
    std::optional<Config> config = Config::read();
    if (!config)
        return std::nullopt;
    config->localModelFile = chosenModel.isEmpty() ? std::nullopt : std::optional<QString>(chosenModel);
    config->localModelEnabled = true;
    return config;
}

QString LanguageModelProbe::outcome(const LanguageModelResult &result)
{
    if (!result.reply)
        return L("Failed: %@", result.error);
    const LanguageModelReply &reply = *result.reply;
    const double rate = reply.seconds > 0 ? double(reply.tokens) / reply.seconds : 0.0;
    // The figures are formatted here, in the C locale, and handed over as text, which the
    // placeholders then take as it stands: a German interface would otherwise turn the full stops
    // into commas.
    return L(reply.tokens == 1 ? "%.2f s · %d token · %.1f tokens/s — \"%@\""
                               : "%.2f s · %d tokens · %.1f tokens/s — \"%@\"",
        QString::asprintf("%.2f", reply.seconds), reply.tokens, QString::asprintf("%.1f", rate),
        leading(reply.text, kQuotedCharacters));
}

QString LanguageModelProbe::leading(const QString &text, int count)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    int seen = 0;
    while (seen < count && graphemes.toNextBoundary() != -1)
        ++seen;
    return seen < count ? text : text.left(graphemes.position());
}

} // namespace mirvo
