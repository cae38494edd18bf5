#pragma once

#include "core/markdown/TextEdit.h"

#include <QList>
#include <QString>

#include <optional>

namespace mirvo::test {

// A text with its selection and chips written in, as the key tables give it: "|" is the caret,
// "«" the other end of a selection, "⟦" and "⟧" the ends of a task chip. A text that opens with a
// "---" line has a frontmatter up to the next one.
struct MarkedEdit
{
    TextEdit edit;
    QList<TextRange> chips;

    static MarkedEdit parse(const char *utf8)
    {
        MarkedEdit out;
        QString &text = out.edit.text;
        qsizetype chipStart = -1;
        for (const QChar c : QString::fromUtf8(utf8)) {
            if (c == u'|')
                out.edit.caret = text.size();
            else if (c == u'«')
                out.edit.anchor = text.size();
            else if (c == u'⟦')
                chipStart = text.size();
            else if (c == u'⟧')
                out.chips.append({ chipStart, text.size() - chipStart });
            else
                text.append(c);
        }
        if (text.startsWith(QStringLiteral("---\n"))) {
            const qsizetype close = text.indexOf(QStringLiteral("\n---\n"), 3);
            out.edit.bodyStart = close < 0 ? 0 : close + 5;
        }
        return out;
    }

    // The chips as the styler would name them.
    ChipAt chipAt() const
    {
        return [chips = chips](qsizetype pos) -> std::optional<TextRange> {
            for (const TextRange chip : chips) {
                if (pos >= chip.location && pos < chip.end())
                    return chip;
            }
            return std::nullopt;
        };
    }

    static QString written(QString text, qsizetype caret) { return text.insert(caret, u'|'); }

    // The text and caret after the rule, "|" marking the caret; "standard" when the rule left the
    // key to the text edit.
    QString after(const std::optional<EditResult> &result) const
    {
        if (!result)
            return QStringLiteral("standard");
        return written(result->appliedTo(edit.text), result->caret);
    }
};

} // namespace mirvo::test
