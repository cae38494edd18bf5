#pragma once

#include "EditorRig.h"

#include <QString>

#include <ostream>

namespace mirvo::test {

// Texts of the key tables carry the caret as "|" (a selection as "{" anchor and "}" position
// would need two marks; the tables only need the caret).
inline void loadMarked(EditorRig &rig, const QString &marked)
{
    const qsizetype caret = marked.indexOf(u'|');
    QString text = marked;
    text.remove(caret, 1);
    rig.load(text);
    rig.caretAt(caret);
}

// The editor's text with "|" at the caret.
inline QString marked(EditorRig &rig)
{
    QString text = rig.view.currentText();
    text.insert(rig.view.textCursor().position(), u'|');
    return text;
}

} // namespace mirvo::test
