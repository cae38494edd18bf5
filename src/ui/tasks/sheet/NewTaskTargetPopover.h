#pragma once

#include <QWidget>

class QLineEdit;

namespace mirvo {

class ApplyCancelRow;
struct NewTaskDraft;

// The new-task sheet's target popover: the note to write into, typed relative to the vault root;
// empty leaves the choice to the capture (its default place is named in the placeholder). Works
// on the draft's copy; Apply, or Return in the field, copies it back.
class NewTaskTargetPopover : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kFieldWidth = 280;

    NewTaskTargetPopover(NewTaskDraft &draft, const QString &defaultLabel, QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }
    ApplyCancelRow *buttons() const { return m_buttons; }

signals:
    void changed();
    void closeRequested();

private:
    NewTaskDraft &m_draft;
    QLineEdit *m_field = nullptr;
    ApplyCancelRow *m_buttons = nullptr;
};

} // namespace mirvo
