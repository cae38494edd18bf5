#pragma once

#include <QAbstractButton>

namespace mirvo {

// One radio-style model row: a button as wide as its row, so that a click anywhere on it counts,
// showing a filled ring when it is the chosen one (an empty one else), a title and a subtitle that
// wraps to the row's width.
// A row that cannot be chosen is disabled and drawn at half opacity.
class ModelChoiceButton : public QAbstractButton
{
    Q_OBJECT
public:
    ModelChoiceButton(
        const QString &tag, const QString &title, const QString &subtitle, QWidget *parent = nullptr);

    const QString &tag() const { return m_tag; }
    const QString &title() const { return m_title; }
    const QString &subtitle() const { return m_subtitle; }

    void setChosen(bool chosen);
    bool isChosen() const { return m_chosen; }
    // A row that cannot be chosen (its model is not there yet) still shows what it would be.
    void setSelectable(bool selectable) { setEnabled(selectable); }
    // The opacity the row is drawn with: 1, or 0.5 while it cannot be chosen.
    qreal drawnOpacity() const { return isEnabled() ? 1.0 : 0.5; }

    // The subtitle wraps: the height follows the width.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont subtitleFont() const;
    // The wrapped subtitle's height at a text width.
    int subtitleHeight(int textWidth) const;

    QString m_tag;
    QString m_title;
    QString m_subtitle;
    bool m_chosen = false;
};

} // namespace mirvo
