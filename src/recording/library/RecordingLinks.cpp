/*
 * Takes the links to one recording out of a note. removeAudioLink has pending edits saved first,
 * then rewrites the file through a callback that applies withoutLinks to its current text. Only
 * after a real write are the watcher, the editor and the index told. linkForms supplies the
 * spellings that are searched for.
 */
#include "recording/library/RecordingLinks.h"

#include "core/appstate/NoteFile.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/StateContext.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/WatcherPause.h"
#include "core/i18n/Localization.h"
#include "core/tasks/NoteRewrite.h"
#include "recording/transcripts/RecordingNames.h"

namespace mirvo {

RecordingLinks::RecordingLinks(StateContext &context)
    : m_context(context)
{ }

QStringList RecordingLinks::linkForms(const QString &name)
{
    const QString encoded = RecordingNames::encodedFileName(name);
    QStringList forms;
    for (const QString &label :
        { QStringLiteral("[Aufnahme anhören]("), QStringLiteral("[Listen to recording](") }) {
        // Each label gives three forms, with the name encoded, plain and in angle brackets, so two
        // labels make six.
        forms.append(label + encoded + u')');
        forms.append(label + name + u')');
        forms.append(label + u'<' + name + QStringLiteral(">)"));
    }
    return forms;
}

QString RecordingLinks::withoutLinks(const QString &text, const QString &name)
{
    static const QString separator = QStringLiteral(" · ");
    QString out = text;
    for (const QString &form : linkForms(name)) {
        // A name may be written composed or decomposed; either spelling is the same link. The
        // rest of the note keeps its own spelling.
        const QString spellings[] = { form.normalized(QString::NormalizationForm_C),
            form.normalized(QString::NormalizationForm_D) };
        // The form with the separator goes first; removing the bare link first would leave its " ·
        // " behind in the line.
        for (const QString &prefix : { separator, QString() }) {
            for (const QString &spelling : spellings) {
                const QString needle = prefix + spelling;
                for (qsizetype at = out.indexOf(needle); at >= 0; at = out.indexOf(needle))
                    out.remove(at, needle.size());
            }
        }
    }
    return out;
}

void RecordingLinks::removeAudioLink(const QString &name, const QString &note)
{
    OpenNote &open = m_context.note();
    open.saveBeforeRewrite(note);
    // An unreadable note ends here without a status text; errors of the rewrite itself are
    // reported below.
    if (!NoteFile::read(note))
        return;
    const NoteRewrite::Result result = NoteRewrite::apply(
        note,
        [&](const std::optional<QString> &current) -> std::optional<QString> {
            if (!current)
                return std::nullopt;
            QString next = withoutLinks(*current, name);
            if (next == *current)
                return std::nullopt;
            return next;
        },
        NoteRewrite::Missing::Error);
    if (result.error) {
        m_context.status().setText(L("Could not remove the recording link: %@", *result.error));
        return;
    }
    if (!result.written)
        return;
    m_context.watcherPause().noteWrite(note);
    const std::optional<QString> &opened = open.openedFile();
    // The editor is reloaded only when it shows this very note and holds no unsaved edits, which
    // loading would replace.
    if (opened && NoteFile::standardized(*opened) == NoteFile::standardized(note) && !open.isDirty())
        open.loadIntoEditor(result.text);
    open.scheduleReindex(std::nullopt);
}

} // namespace mirvo
