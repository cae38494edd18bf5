#pragma once

#include "EditorRig.h"

#include <QString>
#include <QTextCursor>

namespace mirvo::test {

// A text with its selection written in: "‸" is the caret, "‹" and "›" the ends of a selection.
struct MarkedText
{
    QString text;
    qsizetype start = 0;
    qsizetype end = 0;

    static MarkedText parse(const QString &marked)
    {
        MarkedText out;
        qsizetype caret = -1, open = -1, close = -1;
        for (const QChar c : marked) {
            if (c == QChar(0x2038))
                caret = out.text.size();
            else if (c == QChar(0x2039))
                open = out.text.size();
            else if (c == QChar(0x203A))
                close = out.text.size();
            else
                out.text.append(c);
        }
        out.start = open >= 0 ? open : std::max<qsizetype>(caret, 0);
        out.end = close >= 0 ? close : out.start;
        return out;
    }

    QString written() const
    {
        QString s = text;
        if (start == end)
            return s.insert(start, QChar(0x2038));
        s.insert(end, QChar(0x203A));
        return s.insert(start, QChar(0x2039));
    }

    // Loads the text into the rig's editor and selects as marked.
    static void load(EditorRig &rig, const QString &marked)
    {
        const MarkedText m = parse(marked);
        rig.load(m.text);
        QTextCursor c(&rig.doc());
        c.setPosition(int(m.start));
        c.setPosition(int(m.end), QTextCursor::KeepAnchor);
        rig.view.setTextCursor(c);
    }

    // The rig's text with its selection written in.
    static QString of(EditorRig &rig)
    {
        const QTextCursor c = rig.view.textCursor();
        return MarkedText { rig.view.currentText(), c.selectionStart(), c.selectionEnd() }.written();
    }
};

} // namespace mirvo::test
