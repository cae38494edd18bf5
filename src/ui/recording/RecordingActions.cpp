/*
 * Connects menu actions to the recording services and runs the dialog that asks for a number of
 * speakers. install() enables each action as it connects it, and the handlers reach the services
 * through a guarded pointer that is checked again at each trigger. Reassigning takes two steps:
 * the transcription prepares a request, then gets that same request back with the count the user
 * typed.
 */
#include "ui/recording/RecordingActions.h"

#include "core/appstate/RecordingSlot.h"
#include "core/i18n/Localization.h"
#include "recording/minutes/MeetingMinutes.h"
#include "recording/notes/NoteRecording.h"
#include "recording/transcription/Transcription.h"
#include "ui/recording/RecordingPorts.h"
#include "ui/recording/RecordingServices.h"
#include "ui/recording/RecordingsWindowController.h"

#include <QAction>
#include <QGridLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace mirvo {

void RecordingActions::install(const Menu &menu, const RecordingPorts &ports, QWidget *dialogParent)
{
    // Leaving here keeps the actions in the state the caller gave them, as only connectTo enables
    // them.
    if (!ports.services)
        return;
    const QPointer<RecordingServices> road(ports.services);
    const QPointer<QWidget> parent(dialogParent);
    // Each action must be set, because it is used at once. Installing twice on the same actions
    // would run each command twice per click. The services are also the connection's context, so
    // their destruction ends it.
    const auto connectTo = [road](QAction *action, auto work) {
        action->setEnabled(true);
        QObject::connect(action, &QAction::triggered, road.data(), [road, work] {
            if (road)
                work(*road);
        });
    };
    connectTo(menu.toggleRecording, [](RecordingServices &r) { r.noteRecording().toggleRecordingEntry(); });
    connectTo(menu.transcribe, [](RecordingServices &r) { r.transcription().transcribeOpenNoteRecording(); });
    connectTo(menu.reassignSpeakers, [parent](RecordingServices &r) { reassignSpeakers(r, parent); });
    connectTo(
        menu.regenerateProtocol, [](RecordingServices &r) { r.minutes().regenerateProtocolForOpenNote(); });
    // The ports and the callback are captured by value, as the parameters are gone by the time of
    // a click; the objects that the ports refer to have to live on.
    connectTo(menu.recordings, [ports, showMainWindow = menu.showMainWindow](RecordingServices &) {
        RecordingsWindowController::shared().show(ports, showMainWindow);
    });
}

void RecordingActions::reassignSpeakers(RecordingServices &services, QWidget *dialogParent)
{
    Transcription &transcription = services.transcription();
    // The checks say on the status line why nothing can be asked.
    const std::optional<Transcription::ReassignRequest> request = transcription.prepareReassign();
    if (!request)
        return;
    QMessageBox box(dialogParent);
    box.setObjectName(QStringLiteral("reassignSpeakersPrompt"));
    box.setIcon(QMessageBox::Question);
    box.setText(L("How many people spoke?"));
    box.setInformativeText(
        L("Mirvo transcribes the recording again with this number of speakers and replaces "
          "the transcript. Named speakers and corrections in the transcript will be lost."));
    auto *count = new QLineEdit(QString::number(request->defaultCount), &box);
    count->setObjectName(QStringLiteral("speakerCount"));
    count->setFixedSize(60, 24);
    // The message box's grid takes the field below the texts, where the accessory goes.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addWidget(count, grid->rowCount(), 1, 1, 1, Qt::AlignLeft);
    QPushButton *reassign = box.addButton(L("Reassign"), QMessageBox::AcceptRole);
    box.addButton(L("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(reassign);
    // A zero timer fires only when exec() runs its event loop, so the field takes the focus after
    // the box has set its own. With the field as context, nothing fires once it is destroyed.
    QTimer::singleShot(0, count, [count] {
        count->setFocus();
        count->selectAll();
    });
    box.exec();
    // Cancel, Escape or closing the box leaves another button here or none, so no new run starts.
    // The text is handed over as typed, without a check here.
    if (box.clickedButton() == reassign)
        transcription.reassign(*request, count->text());
}

} // namespace mirvo
