#pragma once

#include "core/appstate/EditorView.h"

#include <QObject>
#include <QStringList>

namespace mirvo::test {

// An editor that holds its text and caret like the real one and can be told to refuse in-place
// edits.
class FakeEditor : public EditorView
{
public:
    QObject object;
    QString text;
    qsizetype caret = 0;
    bool refuse = false;
    QObject *editorObject() override { return &object; }
    QString currentText() const override { return text; }
    qsizetype selectionLocation() const override { return caret; }
    bool replaceLine(int at, const QString &with, const QString &expecting) override
    {
        QStringList lines = text.split(u'\n');
        if (refuse || at >= lines.size() || lines[at] != expecting)
            return false;
        lines[at] = with;
        text = lines.join(u'\n');
        return true;
    }
    void reapplyStyling(bool) override { }
};

} // namespace mirvo::test
