#pragma once

#include <QWidget>

class QToolButton;

namespace mirvo {

struct EventPreviewFields;

// The segmented pair "Only this" / "All future" that says how far the preview's next date, time
// or title change of a repeating event reaches. It writes the choice into the shared fields and
// nothing else; the popovers show it only for an event that repeats.
class SeriesScopePicker : public QWidget
{
    Q_OBJECT
public:
    explicit SeriesScopePicker(EventPreviewFields &fields, QWidget *parent = nullptr);

    QToolButton *onlyThis() const { return m_onlyThis; }
    QToolButton *allFuture() const { return m_allFuture; }

private:
    QToolButton *segment(const QString &text, bool checked);

    EventPreviewFields &m_fields;
    QToolButton *m_onlyThis = nullptr;
    QToolButton *m_allFuture = nullptr;
};

} // namespace mirvo
