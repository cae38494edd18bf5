/*
 * Puts a consent's open question to the user and passes the chosen answer back. presentOn is the
 * entry: it listens for questionChanged and calls show when a question opens, or removes the box
 * when the question is withdrawn. show builds the box, and each button reports its own answer to
 * the consent. The consent is held through weak pointers, so a box or signal handler that outlives
 * it does nothing.
 */
#include "ui/settings/BlockingQuestion.h"

#include "core/appstate/BlockingConsent.h"
#include "core/i18n/Localization.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <memory>

namespace mirvo {

QMessageBox *BlockingQuestion::show(BlockingConsent &consent, QWidget *parent)
{
    const auto &question = consent.question();
    if (!question)
        return nullptr;
    auto *box
        = new QMessageBox(QMessageBox::Question, L("Add the tasks already in your notes to the calendar?"),
            question->tasks == 1
                ? L("1 task in your notes has a date and a time but no time block yet. Mirvo can add it to "
                    "the calendar “%@” now.",
                    question->calendar)
                : L("%1$lld tasks in your notes have a date and a time but no time block yet. Mirvo can add "
                    "them to the calendar “%2$@” now.",
                    question->tasks, question->calendar),
            QMessageBox::NoButton, parent);
    box->setObjectName(QString::fromLatin1(kObjectName));
    box->setInformativeText(L("Nothing is written to the calendar until you choose."));
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<BlockingConsent> weak(&consent);
    // This lambda captures by reference because it runs only while show is running. The click
    // handler inside outlives show and therefore copies the answer and the weak pointer.
    const auto offer = [&](const char *name, const QString &text, QMessageBox::ButtonRole role,
                           BlockingConsent::Answer answer) {
        QPushButton *button = box->addButton(text, role);
        button->setObjectName(QString::fromLatin1(name));
        QObject::connect(button, &QPushButton::clicked, box, [weak, answer] {
            if (weak)
                weak->answer(answer);
        });
        return button;
    };
    box->setDefaultButton(
        offer("blockThem", L("Add them"), QMessageBox::AcceptRole, BlockingConsent::Answer::blockThem));
    offer("onlyNew", L("Only new tasks"), QMessageBox::AcceptRole, BlockingConsent::Answer::onlyNew);
    // None of the three buttons has a reject or no role, so QMessageBox finds no escape button and
    // ignores Escape and the window's close button.
    offer("switchOff", L("Don’t add tasks automatically"), QMessageBox::DestructiveRole,
        BlockingConsent::Answer::switchOff);
    // open() returns at once, unlike exec(), so the caller gets the box while it is still up.
    box->open();
    return box;
}

void BlockingQuestion::presentOn(BlockingConsent &consent, QWidget *window)
{
    // The handler is copied into the connection and also called directly below. The shared slot
    // lets both copies see the same box; with a slot of its own, each could show a second one.
    auto shown = std::make_shared<QPointer<QMessageBox>>();
    QPointer<BlockingConsent> weak(&consent);
    const auto follow = [weak, window, shown] {
        if (!weak)
            return;
        // An answered box is hidden first and deleted later, so only a visible box counts as up.
        // hide() does not trigger WA_DeleteOnClose, hence the explicit deleteLater below.
        const bool up = *shown && (*shown)->isVisible();
        if (!weak->question()) {
            // The box takes no close without an answer; it goes as a whole.
            if (up) {
                (*shown)->hide();
                (*shown)->deleteLater();
            }
            return;
        }
        if (!up)
            *shown = show(*weak, window->window());
    };
    // With the window as context the connection ends with it, so the plain window pointer is not
    // used after its death.
    QObject::connect(&consent, &BlockingConsent::questionChanged, window, follow);
    // A question raised before the connection existed sends no further signal, so it is looked up
    // once here.
    follow();
}

} // namespace mirvo
