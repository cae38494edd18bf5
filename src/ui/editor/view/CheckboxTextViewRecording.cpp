// The recording block in the note and the inline recording box the editor hosts over it.
#include "ui/editor/view/CheckboxTextView.h"

#include "core/calendar/CalendarService.h"
#include "core/i18n/Localization.h"
#include "recording/notes/NoteRecording.h"
#include "recording/transcripts/TranscriptText.h"
#include "ui/recording/RecordingBoxView.h"
#include "ui/recording/RecordingServices.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>

namespace mirvo {

namespace {

// The slot the placeholder line becomes while the box covers it.
constexpr double kSlotHeight = 96;
constexpr double kBoxHeight = 76;
constexpr double kBoxTopInset = 10;
constexpr double kBoxMinimumWidth = 220;

QString recordingHeading(const QDateTime &startedAt)
{
    return L("### Recording %@", CalendarService::formatTime(startedAt));
}

// The heading, an empty line and the placeholder of a running recording, without a final line feed.
QString startedBlock(const QString &token, const QDateTime &startedAt)
{
    return recordingHeading(startedAt) + QStringLiteral("\n\n")
        + TranscriptText::placeholderLine(L("Recording …"), token);
}

// Two line feeds in front of a block when the caret's line already holds text before the caret.
QString blockFront(const QString &text, qsizetype caret)
{
    const TextRange line = TranscriptText::lineRange(text, caret);
    const QStringView before = QStringView(text).mid(line.location, caret - line.location);
    const bool blank
        = std::all_of(before.begin(), before.end(), [](QChar c) { return c == u' ' || c == u'\t'; });
    return blank ? QString() : QStringLiteral("\n\n");
}

} // namespace

RecordingServices *CheckboxTextView::recordingServices() const
{
    const EditorPorts *p = ports();
    return p && p->recording ? p->recording() : nullptr;
}

// ---- lines written -----------------------------------------------------------------------------

void CheckboxTextView::insertReadyRecordingBlock(const QString &token)
{
    const QTextCursor c = textCursor();
    const qsizetype start = c.selectionStart();
    const QString block = blockFront(normalizedText(), start)
        + TranscriptText::placeholderLine(L("Ready to record …"), token) + u'\n';
    if (!replaceText(TextRange { start, c.selectionEnd() - start }, block, start + block.size()))
        return;
    showRecordingBox(token, RecordingBoxPhase::ready());
    ensureCursorVisible();
}

void CheckboxTextView::insertRecordingBlock(const QString &token, const QDateTime &startedAt)
{
    const QTextCursor c = textCursor();
    const qsizetype start = c.selectionStart();
    const QString block = blockFront(normalizedText(), start) + startedBlock(token, startedAt) + u'\n';
    if (!replaceText(TextRange { start, c.selectionEnd() - start }, block, start + block.size()))
        return;
    ensureCursorVisible();
}

void CheckboxTextView::markRecordingBoxStarted(const QDateTime &startedAt)
{
    const std::optional<TextRange> anchor = recordingAnchorRange();
    if (!anchor || !m_recordingBox || !m_recordingBoxToken)
        return;
    if (!replaceAsStep(*anchor, startedBlock(*m_recordingBoxToken, startedAt)))
        return;
    if (m_recordingBox)
        m_recordingBox->setPhase(RecordingBoxPhase::recording());
    reapplyStyling(false);
}

std::optional<TextRange> CheckboxTextView::recordingAnchorRange() const
{
    if (!m_recordingBoxToken)
        return std::nullopt;
    const QString text = normalizedText();
    const qsizetype at = text.indexOf(TranscriptText::tokenTag(*m_recordingBoxToken));
    if (at < 0)
        return std::nullopt;
    return TranscriptText::lineContents(text, TranscriptText::lineRange(text, at));
}

bool CheckboxTextView::revealRecordingBoxLine()
{
    const std::optional<TextRange> anchor = recordingAnchorRange();
    if (!anchor)
        return false;
    placeCaret(anchor->end());
    ensureCursorVisible();
    return true;
}

// ---- the box -----------------------------------------------------------------------------------

RecordingBoxView *CheckboxTextView::recordingBox() const
{
    return m_recordingBox;
}

void CheckboxTextView::showRecordingBox(const QString &token, const RecordingBoxPhase &phase)
{
    if (!m_recordingBox) {
        auto *box = new RecordingBoxView(viewport());
        QPointer<CheckboxTextView> view(this);
        // The buttons reach the recording road the editor was given; without one (a view of its
        // own, a test) they do nothing.
        box->setOnStart([view] {
            if (!view || !view->m_recordingBoxToken)
                return;
            if (RecordingServices *services = view->recordingServices())
                services->noteRecording().startRecordingBox(*view->m_recordingBoxToken);
        });
        box->setOnPauseToggle([view] {
            if (RecordingServices *services = view ? view->recordingServices() : nullptr)
                services->noteRecording().togglePause();
        });
        box->setOnStop([view] {
            if (RecordingServices *services = view ? view->recordingServices() : nullptr)
                services->noteRecording().finishRecording(true);
        });
        box->setOnCancel([view] {
            if (view)
                view->removeRecordingBlock();
        });
        // Scrolling moves the box with its line.
        connect(verticalScrollBar(), &QScrollBar::valueChanged, box, [view] {
            if (view)
                view->layoutRecordingBox();
        });
        m_recordingBox = box;
        box->show();
    }
    RecordingServices *services = recordingServices();
    m_recordingBox->setRecorder(services ? &services->recorder() : nullptr);
    m_recordingBoxToken = token;
    m_recordingBox->setPhase(phase);
    styleRecordingAnchor();
    layoutRecordingBox();
}

void CheckboxTextView::hideRecordingBox()
{
    if (!m_recordingBox)
        return;
    RecordingBoxView *box = m_recordingBox;
    m_recordingBox = nullptr;
    m_recordingBoxToken.reset();
    // The box may be the one whose button led here: it goes once its press has been handled.
    box->hide();
    box->deleteLater();
    // The line loses its slot look.
    QTimer::singleShot(0, this, [this] { reapplyStyling(false); });
}

void CheckboxTextView::removeRecordingBlock()
{
    const std::optional<TextRange> anchor = recordingAnchorRange();
    if (!anchor) {
        hideRecordingBox();
        return;
    }
    TextRange range = *anchor;
    const QString text = normalizedText();
    if (range.end() < text.size() && text[range.end()] == u'\n')
        ++range.length;
    hideRecordingBox();
    if (replaceAsStep(range, QString()))
        reapplyStyling(false);
}

void CheckboxTextView::setRecordingBoxPhase(const RecordingBoxPhase &phase)
{
    if (m_recordingBox)
        m_recordingBox->setPhase(phase);
}

void CheckboxTextView::freezeRecordingBoxElapsed()
{
    if (m_recordingBox)
        m_recordingBox->freezeElapsed();
}

void CheckboxTextView::styleRecordingAnchor()
{
    if (!m_recordingBox)
        return;
    const std::optional<TextRange> anchor = recordingAnchorRange();
    if (!anchor)
        return;
    const QTextBlock block = document()->findBlock(int(anchor->location));
    if (!block.isValid())
        return;
    QTextBlockFormat format = block.blockFormat();
    if (format.lineHeightType() != QTextBlockFormat::FixedHeight || format.lineHeight() != kSlotHeight) {
        format.setLineHeight(kSlotHeight, QTextBlockFormat::FixedHeight);
        applyBlockFormats({ { block.blockNumber(), format } });
    }
    // The line's characters are drawn clear; the box shows in their place.
    QList<QTextLayout::FormatRange> formats = block.layout()->formats();
    QTextLayout::FormatRange clear;
    clear.start = 0;
    clear.length = block.length();
    clear.format.setForeground(Qt::transparent);
    formats.append(clear);
    block.layout()->setFormats(formats);
    document()->markContentsDirty(block.position(), block.length());
}

void CheckboxTextView::layoutRecordingBox()
{
    if (!m_recordingBox)
        return;
    const std::optional<TextRange> anchor = recordingAnchorRange();
    const QTextBlock block = anchor ? document()->findBlock(int(anchor->location)) : QTextBlock();
    QAbstractTextDocumentLayout *layout = document()->documentLayout();
    if (!anchor || !block.isValid() || !layout) {
        hideRecordingBox();
        return;
    }
    // Lays the document out as far as the line. The slot's band starts at the top of its layout
    // (the text itself sits low in the band, on a baseline at four fifths of its height).
    layout->blockBoundingRect(block);
    const QTextLayout *lines = block.layout();
    const QPointF offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const double left = lines->position().x();
    const double top = lines->position().y() - offset.y();
    const double width = std::max(kBoxMinimumWidth, viewport()->width() - 2 * left);
    const QRect frame(int(std::lround(left - offset.x())), int(std::lround(top + kBoxTopInset)),
        int(std::lround(width)), int(kBoxHeight));
    if (m_recordingBox->geometry() != frame)
        m_recordingBox->setGeometry(frame);
}

} // namespace mirvo
