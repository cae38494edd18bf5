#pragma once

#include <QAbstractButton>

class QLabel;

namespace mirvo {

// One choice of model drawn as a radio row: the mark, the title and a small line under it. The
// whole row is the button. Not selectable means disabled and drawn at half strength, so that a
// model that is not there yet still shows what it would be.
class ModelChoiceButton : public QAbstractButton
{
    Q_OBJECT
public:
    ModelChoiceButton(
        const QString &tag, const QString &title, const QString &subtitle, QWidget *parent = nullptr);

    // What choosing this row stores: a model file name, or empty for the automatic choice.
    const QString &tag() const { return m_tag; }
    QString title() const;
    QString subtitle() const;
    // Whether the stored choice is this row's tag; draws the filled mark.
    bool isChosen() const { return m_chosen; }
    void setChosen(bool chosen);
    void setSelectable(bool selectable);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void paintMark();

    QString m_tag;
    bool m_chosen = false;
    QLabel *m_mark = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
};

} // namespace mirvo
