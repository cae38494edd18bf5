#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

namespace mirvo {

// What the state needs of the live editor text view. The editor implements it; the state keeps
// only a weak reference, so a closed editor simply drops out.
class EditorView
{
public:
    virtual ~EditorView() = default;

    // The object whose lifetime bounds the view (the text widget itself).
    virtual QObject *editorObject() = 0;
    // The whole current text and the caret position, in UTF-16 code units.
    virtual QString currentText() const = 0;
    virtual qsizetype selectionLocation() const = 0;
    // Replaces line `at` (0-based) when its text without the line feed equals `expecting`, as one
    // undoable edit; false when the line is missing, differs, or the view refuses.
    virtual bool replaceLine(int at, const QString &with, const QString &expecting) = 0;
    // Restyles the whole note; with `fullRelayout` every glyph and the layout are redone.
    virtual void reapplyStyling(bool fullRelayout) = 0;
};

// The weak reference to the one live editor.
class ActiveEditor
{
public:
    void set(EditorView *view)
    {
        m_view = view;
        m_guard = view ? view->editorObject() : nullptr;
    }
    EditorView *get() const { return m_guard ? m_view : nullptr; }

private:
    EditorView *m_view = nullptr;
    QPointer<QObject> m_guard;
};

} // namespace mirvo
