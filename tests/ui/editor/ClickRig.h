/*
 * Shows an editor in a real window, finds where a piece of its text is painted and clicks there,
 * while recording which links and notes the click opens. A test takes a point from the text,
 * clicks it and then looks at the recorded lists, the status text, the popover panel or the saved
 * file. The link hook is shared state, replaced for the lifetime of the rig.
 */
#pragma once

#include "EditorRig.h"

#include "core/i18n/Localization.h"
#include "core/vault/NoteMeta.h"
#include "platform/desktop/LinkOpener.h"
#include "ui/editor/popover/EditorPopovers.h"

#include <QTest>

#include <gtest/gtest.h>

namespace mirvo::test {

// The middle of where a text is painted: its first occurrence, from `skip` characters on.
inline QPointF paintedAt(const CheckboxTextView &view, const QString &what, qsizetype skip = 0)
{
    const QString text = view.normalizedText();
    const qsizetype i = text.indexOf(what);
    EXPECT_GE(i, 0) << what.toStdString();
    const auto rects = view.hits().occupiedRects({ i + skip, what.size() - skip });
    EXPECT_FALSE(rects.isEmpty()) << what.toStdString();
    // A text that is not painted fails the check above but does not end the test, so an empty list
    // must not be read here.
    return rects.isEmpty() ? QPointF() : rects.first().center();
}

inline void clickAt(CheckboxTextView &view, QPointF p)
{
    // The viewport receives a scroll area's mouse events, and the point is in its coordinates.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, p.toPoint());
}

// The editor shown in a window (popovers need one), with links recorded instead of opened.
struct ClickRig : EditorRig
{
    QList<QUrl> opened;
    platform::LinkOpener::Hook previous;
    QStringList openedNotes;
    QList<NoteMeta> notes;

    ClickRig()
    {
        Localization::setActiveLanguage("en");
        previous = platform::LinkOpener::setHook([this](const QUrl &url) {
            opened.append(url);
            return true;
        });
        EditorCompletion::Sources sources;
        // Hands out the list's address, so notes a test adds later are seen too.
        sources.notes = [this] { return &notes; };
        sources.open = [this](const QString &path) { openedNotes.append(path); };
        sources.status = [this](const QString &text) { status.setText(text); };
        view.completion().setSources(std::move(sources));
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    // The hook holds a pointer to this rig and must not outlive it.
    ~ClickRig() { platform::LinkOpener::setHook(previous); }

    QPointF at(const QString &what, qsizetype skip = 0) const { return paintedAt(view, what, skip); }
    void click(QPointF p) { clickAt(view, p); }
    QString file() const
    {
        // Needs an open note.
        QFile f(*note.openedFile());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QWidget *panel() { return view.popovers().panel(); }
};

} // namespace mirvo::test
