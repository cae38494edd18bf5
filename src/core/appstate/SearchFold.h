#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace mirvo {

// The form in which the vault search compares texts: letter case and diacritics folded away
// ("Café" and "CAFE" both become "cafe"), everything else kept. Only whether a text contains
// another is asked of it, so positions need not survive the folding.
class SearchFold
{
public:
    SearchFold() = delete;

    static QString fold(QStringView text);
    // The same into `into`, whose room is reused.
    static void foldInto(QStringView text, QString &into);

    // A folded text looked for in many texts, each folded only as far as it must be: ASCII folds
    // to ASCII by lower-casing alone, so an ASCII text is compared as it stands, a character at a
    // time, and only a text with other characters is folded first. One finder serves one thread.
    class Finder
    {
    public:
        explicit Finder(QStringView text);

        const QString &folded() const { return m_folded; }
        // Whether the folded text is ASCII: only then can an ASCII text hold it.
        bool isAscii() const { return m_isAscii; }
        // Whether the fold of the text contains the folded text.
        bool foundIn(QStringView text);
        // The same for a text known to be ASCII.
        bool foundInAscii(QByteArrayView text) const;
        bool foundInAscii(QStringView text) const;

    private:
        QString m_folded;
        QByteArray m_ascii; // the folded text as bytes, when it is ASCII
        bool m_isAscii = false;
        QString m_buffer;
    };

    // Whether no byte (or character) is beyond ASCII.
    static bool isAscii(QByteArrayView bytes);
    static bool isAscii(QStringView text);
};

} // namespace mirvo
