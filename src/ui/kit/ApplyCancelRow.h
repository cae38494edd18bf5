#pragma once

#include <QWidget>

#include <functional>

class QPushButton;

namespace mirvo {

// The row that ends the time, location and repeat popovers: a flexible space, "Cancel" on the
// Escape key and the default button "Apply" on Return. The keys work anywhere inside the popover
// that holds the row (the row's parent), also while a field has the focus.
class ApplyCancelRow : public QWidget
{
    Q_OBJECT
public:
    ApplyCancelRow(std::function<void()> apply, std::function<void()> cancel, QWidget *popover);

    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *applyButton() const { return m_apply; }
    // A widget placed before the flexible space (the location popover's Remove).
    void addLeading(QWidget *widget);

private:
    QPushButton *m_cancel = nullptr;
    QPushButton *m_apply = nullptr;
};

} // namespace mirvo
