#pragma once

#include <QChar>
#include <QList>
#include <QStringView>

#include <optional>

namespace mirvo {

// Reads "@name" mentions and "#name" hashtags by hand, exactly as VaultIndexer::mentionRE() and
// hashtagRE() do: the sign not right after a word character or another sign, then at least two
// name characters. Every note is searched for both, so a full build leans on this.
class TagScanner
{
public:
    TagScanner() = delete;

    // The names without their sign, in text order (`sign` is '@' or '#'). None when a character
    // right before a sign lies outside ASCII, where being a word character is the expression's
    // call.
    static std::optional<QList<QStringView>> names(QStringView text, QChar sign);
};

} // namespace mirvo
