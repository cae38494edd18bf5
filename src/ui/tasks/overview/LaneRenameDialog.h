#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace mirvo {

// The question that renames a Kanban lane: a field with the lane's current title, "Save" (Return),
// "Default name" and "Cancel" (Escape), and a word on what renaming does not touch.
class LaneRenameDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Choice { cancel, save, defaultName };

    LaneRenameDialog(const QString &draft, QWidget *parent = nullptr);

    Choice choice() const { return m_choice; }
    QLineEdit &nameField() { return *m_field; }
    QPushButton &saveButton() { return *m_save; }
    QPushButton &defaultNameButton() { return *m_defaultName; }
    QPushButton &cancelButton() { return *m_cancel; }

signals:
    void draftEdited(const QString &text);

private:
    void choose(Choice choice);

    Choice m_choice = Choice::cancel;
    QLineEdit *m_field;
    QPushButton *m_save;
    QPushButton *m_defaultName;
    QPushButton *m_cancel;
};

} // namespace mirvo
