// Task marks, speaker labels and event markers changed from the editor, and its context menu.
#include "ui/editor/view/CheckboxTextView.h"

#include "core/appstate/OpenNote.h"
#include "core/i18n/Localization.h"
#include "core/markdown/TaskMarks.h"
#include "core/tasks/TaskStatus.h"
#include "core/text/NoteAttendees.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace mirvo {

void CheckboxTextView::setPorts(const EditorPorts &ports)
{
    m_ports.emplace(ports);
}

// Null until both a note and ports are there, so callers check one pointer instead of two. It
// points into m_ports, and a later setPorts() replaces the object behind it.
const EditorPorts *CheckboxTextView::ports() const
{
    return m_note && m_ports ? &*m_ports : nullptr;
}

OpenNote *CheckboxTextView::openNote() const
{
    return m_note;
}

void CheckboxTextView::saveClickChange()
{
    if (m_note)
        m_note->flushSave();
}

// characterCount() also counts the final paragraph separator: a text of 10 characters gives 11, so
// n is 10 and a range may end at 10 but not beyond it.
bool CheckboxTextView::cycleCheckbox(TextRange markRange)
{
    const qsizetype n = document()->characterCount() - 1;
    if (markRange.length <= 0 || markRange.location < 0 || markRange.end() > n)
        return false;
    const QString mark = normalizedText().mid(markRange.location, markRange.length);
    return applyTaskMark(TaskMarks::cycled(mark), markRange);
}

// The range is checked against the text's bounds alone, so the caller must pass one that covers a
// mark. True means that the text holds the mark afterwards, whether or not it had to be written.
bool CheckboxTextView::applyTaskMark(const QString &mark, TextRange range)
{
    const QString text = normalizedText();
    if (range.length <= 0 || range.location < 0 || range.end() > text.size())
        return false;
    // The same mark again counts as success, but makes no edit step and no save.
    if (text.mid(range.location, range.length) == mark)
        return true;
    if (!replaceAsStep(range, mark))
        return false;
    restyleParagraph({ range.location, 0 });
    saveClickChange();
    return true;
}

// The box is found within its line, so its place is shifted by the line's start: a mark at 3 in a
// line starting at 40 is returned at 43.
std::optional<TextRange> CheckboxTextView::taskMarkRange(QPointF viewportPoint) const
{
    const QString text = normalizedText();
    if (text.isEmpty() || !m_hits.pointIsOnTextLine(viewportPoint))
        return std::nullopt;
    const auto line = TaskMarks::lineAround(text, m_hits.insertionIndex(viewportPoint));
    const auto box = TaskMarks::box(text.mid(line->location, line->length));
    if (!box)
        return std::nullopt;
    return TextRange { line->location + box->mark.location, box->mark.length };
}

// The label comes from the pointed line, but whether it may be renamed is judged against the
// attendees of the whole note.
std::optional<QString> CheckboxTextView::speakerLabel(QPointF viewportPoint) const
{
    const QString text = normalizedText();
    if (text.isEmpty() || !m_hits.pointIsOnTextLine(viewportPoint))
        return std::nullopt;
    const auto line = TaskMarks::lineAround(text, m_hits.insertionIndex(viewportPoint));
    const auto label = TaskMarks::speakerLabel(text.mid(line->location, line->length));
    if (!label || !TaskMarks::renamable(*label, NoteAttendees::in(text)))
        return std::nullopt;
    return label;
}

void CheckboxTextView::renameSpeaker(const QString &from, const QString &to)
{
    if (from == to)
        return;
    const QList<TextRange> ranges = TaskMarks::speakerLabelRanges(normalizedText(), from);
    if (ranges.isEmpty())
        return;
    // The group opens after both early returns, so a rename with nothing to change does not open
    // one.
    beginEditGroup();
    // From the last to the first, so that the earlier ranges stay where they are.
    for (auto it = ranges.crbegin(); it != ranges.crend(); ++it) {
        if (replaceAsStep(*it, to))
            restyleParagraph({ it->location, 0 });
    }
    endEditGroup();
    saveClickChange();
}

void CheckboxTextView::removeEventMarker(qsizetype nearCharacterIndex)
{
    const auto range = TaskMarks::eventMarkerRemoval(normalizedText(), nearCharacterIndex);
    if (!range || !replaceAsStep(*range, QString()))
        return;
    reapplyStyling(false);
    saveClickChange();
}

// The caller takes over the menu. Qt wants document coordinates for the standard entries, while
// taskMarkRange() and speakerLabel() take the viewport point, hence the two forms of the same
// position.
QMenu *CheckboxTextView::contextMenuAt(QPoint viewportPoint)
{
    const QPoint inDocument
        = viewportPoint + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    QMenu *menu = createStandardContextMenu(inDocument);
    // Qt may give no standard menu; an empty one still carries the entries added below.
    if (!menu)
        menu = new QMenu(this);
    const QList<QAction *> standard = menu->actions();
    QAction *before = standard.isEmpty() ? nullptr : standard.first();
    QList<QAction *> added;

    if (const auto mark = taskMarkRange(viewportPoint)) {
        const TaskStatus current = TaskStatus::from(normalizedText().mid(mark->location, mark->length));
        const QStringList titles = TaskMarks::statusTitles();
        // The tag is the title's index and is compared with the status value, so the titles must
        // keep the order of TaskStatus::Value.
        for (int tag = 0; tag < titles.size(); ++tag) {
            auto *item = new QAction(L(titles[tag]), menu);
            item->setCheckable(true);
            item->setChecked(int(TaskStatus::Value(current)) == tag);
            // Range and tag are captured by value because the menu is still open after this
            // function has returned.
            connect(item, &QAction::triggered, this, [this, range = *mark, tag] {
                if (const auto written = TaskMarks::markForTag(tag))
                    applyTaskMark(*written, range);
            });
            added.append(item);
        }
    } else if (const auto label = speakerLabel(viewportPoint)) {
        const QStringList attendees = NoteAttendees::in(normalizedText());
        if (attendees.isEmpty()) {
            auto *item = new QAction(L("No attendee line in the note"), menu);
            item->setEnabled(false);
            added.append(item);
        }
        for (const QString &name : attendees) {
            auto *item = new QAction(name, menu);
            item->setCheckable(true);
            item->setChecked(name == *label);
            // Renames the label throughout the note, not just on the clicked line. Choosing the
            // name already checked ends at the equality test in renameSpeaker().
            connect(
                item, &QAction::triggered, this, [this, from = *label, name] { renameSpeaker(from, name); });
            added.append(item);
        }
    }
    if (added.isEmpty())
        return menu;
    // The additions go above the standard entries; with no standard entry, before is null and they
    // are appended, without a separator.
    menu->insertActions(before, added);
    if (before)
        menu->insertSeparator(before);
    return menu;
}

void CheckboxTextView::contextMenuEvent(QContextMenuEvent *e)
{
    m_completion.close();
    QMenu *menu = contextMenuAt(e->pos());
    // popup() returns at once, so the menu has to delete itself on closing; the added actions are
    // its children and go with it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}

} // namespace mirvo
