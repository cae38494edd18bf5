#pragma once

#include "core/appstate/Navigation.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/WatcherPause.h"
#include "core/work/QtScheduler.h"
#include "ui/editor/BlockDecor.h"
#include "ui/editor/view/CheckboxTextView.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace mirvo::test {

// The editor bound to an open note and the few parts that note reports to, as the host wires
// them, in a window of a fixed size. No note is open until the first `load`.
struct EditorRig
{
    // First, so that the note's file outlives everything that may write it.
    QTemporaryDir folder;
    QtScheduler clock;
    StatusModel status;
    WatcherPause pause { clock };
    Navigation navigation;
    ActiveEditor active;
    OpenNote note { clock, status, pause, navigation, active };
    EditorOptions options;
    CheckboxTextView view;

    EditorRig()
    {
        view.resize(900, 700);
        view.bind(&note, &active, [this] { return options; });
        QObject::connect(
            &note, &OpenNote::editorReloadTokenChanged, &view, [this] { view.updateFromState(); });
        EditorCommandHooks hooks;
        hooks.status = [this](const QString &text) { status.setText(text); };
        hooks.showDrawingPicker = [this] { navigation.setShowDrawingPicker(true); };
        view.setCommandHooks(std::move(hooks));
    }

    // Opens a note file holding the text; once a note is open, the text replaces it as a writer
    // that rewrote the note on disk does.
    void load(const QString &text)
    {
        if (note.openedFile()) {
            note.loadIntoEditor(text);
            return;
        }
        const QString path = folder.filePath(QStringLiteral("Note.md"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(text.toUtf8());
        file.close();
        note.open(path);
    }
    QTextDocument &doc() { return *view.document(); }
    QTextBlock block(int n) { return doc().findBlockByNumber(n); }
    void caretAt(qsizetype pos)
    {
        QTextCursor c(&doc());
        c.setPosition(int(pos));
        view.setTextCursor(c);
    }
    void typeAtCaret(const QString &text) { view.textCursor().insertText(text); }

    // The layout format over a character of a block, when one was set.
    static std::optional<QTextCharFormat> formatAt(const QTextBlock &b, int offset)
    {
        for (const auto &r : b.layout()->formats()) {
            if (offset >= r.start && offset < r.start + r.length)
                return r.format;
        }
        return std::nullopt;
    }
    static bool hiddenAt(const QTextBlock &b, int offset)
    {
        const auto f = formatAt(b, offset);
        return f && f->fontLetterSpacingType() == QFont::PercentageSpacing && f->fontLetterSpacing() > 0
            && f->fontLetterSpacing() < 1;
    }
    // Whether a character is drawn as stored (neither hidden nor a symbol's reserved room).
    static bool drawnAsStored(const QTextBlock &b, int offset)
    {
        const auto f = formatAt(b, offset);
        return !f || !f->hasProperty(QTextFormat::ForegroundBrush) || f->foreground().color().alpha() > 0;
    }
    static const BlockDecor *decor(const QTextBlock &b)
    {
        return static_cast<const BlockDecor *>(b.userData());
    }
};

} // namespace mirvo::test
