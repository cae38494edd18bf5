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
    // The same read as YAML reads a quoted value: without its quotes and escapes. Values the
    // program writes itself are read this way.
    static std::optional<QString> unquotedValue(const QString &key, const QString &text);
    // A value as written, with the quotes and escapes of a double- or single-quoted one taken off;
    // any other value as it is.
    static QString unquoted(QStringView value);
    // Sets the key to the value as the block's first line, or removes it for no value; writes the
    // block anew and drops its empty lines. The value is always one line (line breaks become
    // blanks, other control characters but the tab go) and double-quoted where YAML would not
    // read it as it is as a plain string; a value that needs no quotes is written bare.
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
