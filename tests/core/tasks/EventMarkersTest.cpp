/*
 * Compares a hand-written scanner for event markers with the regular expressions that define what
 * a marker is. Each text is read once by the expression and once by the scanner, and the lists of
 * positions and ids must agree. The scanner may decline a text by returning no value; the search
 * with fallback then has to give the expression's result. Fixed texts cover the known edge cases,
 * random ones look for others, and a last test makes sure that ordinary notes are not declined.
 */
#include "core/tasks/EventMarkers.h"
#include "core/text/Regex.h"

#include "../../support/RandomTexts.h"

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

const QRegularExpression &evtExpression()
{
    // The id takes as many characters as it can and then gives back until "-->" fits. In "<!--
    // evt:a-->b-->c" it is therefore "a-->b" and not "a".
    static const QRegularExpression re = icuRegex(QStringLiteral("<!--\\s*evt:([^\\s]+)\\s*-->"));
    return re;
}

const QRegularExpression &evtnoteExpression()
{
    // The colon keeps the two words apart: "evt:" does not occur in "evtnote:K".
    static const QRegularExpression re = icuRegex(QStringLiteral("<!--\\s*evtnote:([^\\s]+)\\s*-->"));
    return re;
}

// Pairs the word the scanner looks for with the expression for the same marker. The expression is
// held as a function, so it can be passed on without being compiled first.
struct Keyword
{
    QLatin1StringView word;
    const QRegularExpression &(*expression)();
};

const QList<Keyword> &keywords()
{
    static const QList<Keyword> list = {
        { QLatin1StringView("evt:"), &evtExpression },
        { QLatin1StringView("evtnote:"), &evtnoteExpression },
    };
    return list;
}

QString shown(const QString &text)
{
    QString out;
    for (QChar c : text)
        out += c.unicode() < 0x20 || c.unicode() > 0x7E
            ? QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QChar(u'0'))
            : QString(c);
    return out;
}

// A surrogate without its partner, which no literal can spell.
QString lone(char16_t surrogate)
{
    return QString(QChar(surrogate));
}

// Turns the markers into one line for comparing and printing: "<!--evt:x-->" gives "0-12:x", where
// the end is the position after the last character.
QString listed(const EventMarkers &markers)
{
    QStringList out;
    for (const EventMarker &m : markers)
        out << QStringLiteral("%1-%2:%3").arg(m.start).arg(m.end).arg(m.id);
    return out.join(u' ');
}

// The expression's matches one after the other, as the index read them before.
EventMarkers byExpression(const QString &text, const QRegularExpression &expression)
{
    EventMarkers out;
    // The search goes on behind each match, so matches do not overlap.
    auto it = expression.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out.append({ m.capturedStart(0), m.capturedEnd(0), m.capturedView(1) });
    }
    return out;
}

// Where the scanner answers, it finds exactly what the expression finds; with the expression as
// its fallback, it always does.
void expectSameAsExpression(const QString &text)
{
    for (const Keyword &k : keywords()) {
        const QString expected = listed(byExpression(text, k.expression()));
        // No value means that the scanner declines the text, which is allowed here. An empty list
        // is an answer and is compared.
        if (const auto scanned = EventMarkerScan::scan(text, k.word)) {
            EXPECT_EQ(listed(*scanned), expected) << k.word.data() << " in " << shown(text).toStdString();
        }
        EXPECT_EQ(listed(EventMarkerScan::find(text, k.word, k.expression)), expected)
            << k.word.data() << " in " << shown(text).toStdString();
    }
}

TEST(EventMarkers, FindWhatTheExpressionFinds)
{
    // Includes texts that only look like markers: "<!-- evt:-->" has no character left for the id,
    // and in "<!-- evt:x<!-- evt:y -->" the first start fails at the blank, so the marker begins
    // at 10.
    const QStringList texts = {
        QStringLiteral("- [ ] Call <!-- evt:ABC -->"),
        QStringLiteral("<!--evt:x-->"),
        QStringLiteral("<!--evt:x--> and <!-- evt:y -->"),
        QStringLiteral("<!-- evt:a-->b -->"),
        QStringLiteral("<!-- evt:a-->b-->c"),
        QStringLiteral("<!-- evt:--> -->"),
        QStringLiteral("<!-- evt:-->"),
        QStringLiteral("<!-- evt: x -->"),
        QStringLiteral("<!-- evt:A B -->"),
        QStringLiteral("<!-- evt:x<!-- evt:y -->"),
        QStringLiteral("<!<!-- evt:x -->"),
        QStringLiteral("<!-- evt:x"),
        QStringLiteral("<!-- evt:x -- >"),
        QStringLiteral("<!-- EVT:x -->"),
        QStringLiteral("<!-- evtnote:K -->"),
        QStringLiteral("<!--\nevtnote:K\n-->\n<!-- evtnote:L\r\n-->"),
        QStringLiteral("<!-- evtnote:K --><!-- evt:E -->"),
        QStringLiteral("<!--\tevt:\U0001F53C\t-->"),
        // Where the scanner leaves the text to the expression.
        QStringLiteral("<!--\u00a0evt:x\u00a0-->"),
        QStringLiteral("<!-- evt:x\u2028-->"),
        QStringLiteral("<!-- evt:x\u000b-->"),
        QStringLiteral("<!-- evt:a") + lone(0xD83D) + QStringLiteral(" -->"),
        lone(0xDC00) + QStringLiteral("<!-- evt:a -->"),
    };
    for (const QString &text : texts)
        expectSameAsExpression(text);
}

TEST(EventMarkers, FindWhatTheExpressionFindsInRandomText)
{
    // The pieces are parts of markers, blanks of several kinds and half a surrogate pair. Joined
    // at random they give near misses far more often than single letters would.
    const QStringList pieces
        = { QStringLiteral("<!--"), QStringLiteral("-->"), QStringLiteral("evt:"), QStringLiteral("evtnote:"),
              QStringLiteral("<"), QStringLiteral("-"), QStringLiteral(">"), QStringLiteral("!"),
              QStringLiteral("x"), QStringLiteral("ID7"), QStringLiteral(" "), QStringLiteral("\t"),
              QStringLiteral("\n"), QStringLiteral("\r"), QStringLiteral("\u00a0"), QStringLiteral("\u2003"),
              QStringLiteral("\u000c"), QStringLiteral("ä"), QStringLiteral("\U0001F53C"), lone(0xD83D) };
    test::forRandomTexts(pieces, 4711, 20000, 16, QString(), expectSameAsExpression);
}

// The markers the program writes and the text around them in notes are read without the
// expression: that is the point of the scanner.
TEST(EventMarkers, PlainTextsNeedNoExpression)
{
    // The last text holds no marker at all, yet the scanner must say so itself instead of
    // declining. What it finds is left to the tests above.
    const QStringList texts = {
        QStringLiteral("- [ ] Budget >2026-05-07 16:00-17:30 <!-- evt:EV233100 --> \u23eb"),
        QStringLiteral("# Besprechung\n\n<!-- evtnote:EV1@mirvo -->\nGrüße \U0001F53C\r\n"),
        QStringLiteral("<!-- ein Kommentar --> <!--evt:-->"),
    };
    for (const QString &text : texts) {
        for (const Keyword &k : keywords())
            EXPECT_TRUE(EventMarkerScan::scan(text, k.word).has_value()) << shown(text).toStdString();
    }
}

} // namespace
