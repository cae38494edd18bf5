#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace mirvo {

// The block of "key: value" lines between two "---" lines at the top of a note. Pure text
// processing; nothing here touches files.
class NoteFrontmatter
{
public:
    NoteFrontmatter() = delete;

    // The first line of the key (any letter case, leading blanks allowed); no value when the line
    // is missing or its value empty.
    static std::optional<QString> value(const QString &key, const QString &text);
    // The same as a view into the text; `lowerCaseKey` already in lower case. The index reads a
    // few keys of every note and keeps only some values, or shares them.
    static std::optional<QStringView> valueView(QStringView lowerCaseKey, const QString &text);
    // Sets the key to the value as the block's first line, or removes it for no value; writes the
    // block anew and drops its empty lines.
    static QString setValue(const std::optional<QString> &value, const QString &key, const QString &text);
    // The text without its block and the line feeds after it.
    static QString stripped(const QString &text);

    // Values of "aufgaben" that switch a note's tasks off.
    static const QStringList &taskOptOut();
    // True when the note's "aufgaben" value is one of those.
    static bool tasksSwitchedOff(const QString &text);

    struct Block
    {
        qsizetype bodyStart = 0;
        qsizetype bodyEnd = 0; // start of the closing line
        qsizetype afterClose = 0; // where the text after the block starts
    };
    static std::optional<Block> blockRange(const QString &text);
};

} // namespace mirvo
