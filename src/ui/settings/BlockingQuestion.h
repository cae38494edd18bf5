#pragma once

class QMessageBox;
class QWidget;

namespace mirvo {

class BlockingConsent;

// The window's question before the automatic blocking writes any task that was already in the
// vaults: add them to the calendar, add only tasks written from now on, or switch the automatic
// blocking off. The box needs an answer (it has no Cancel); until then nothing is written.
class BlockingQuestion
{
public:
    BlockingQuestion() = delete;

    static constexpr const char *kObjectName = "blockingQuestion";

    // Shows the question over `window` whenever the consent raises it, one box at a time, and takes
    // the box away when the question goes without an answer (the blocking was switched off in the
    // settings meanwhile).
    static void presentOn(BlockingConsent &consent, QWidget *window);
    // The box for the open question, shown window-modal; none without a question.
    static QMessageBox *show(BlockingConsent &consent, QWidget *parent);
};

} // namespace mirvo
