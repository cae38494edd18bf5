#pragma once

#include <QWidget>

class QFrame;
class QLabel;

namespace mirvo {

class StatusModel;

// The one-line outcome of the last operation ("Saved: …", "Rename failed: …"). An empty text takes
// no room at all, divider included; a long text stays on one line, cut at the end. As a page of a
// QStackedWidget it leaves showing and hiding to the stack.
class StatusLine : public QWidget
{
    Q_OBJECT
public:
    StatusLine(StatusModel &status, bool withDivider, QWidget *parent = nullptr);

    QString shownText() const;
    bool hasDivider() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setShownText(const QString &text);
    void elide();

    bool m_withDivider;
    QString m_text;
    QFrame *m_divider = nullptr;
    QLabel *m_label = nullptr;
};

} // namespace mirvo
