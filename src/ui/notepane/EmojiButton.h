#pragma once

#include <QAbstractButton>

#include <optional>

namespace mirvo {

// The note's emoji at the head of the note, as a button that opens the emoji chooser. An icon value
// is drawn by its kind: a picture file as a square with rounded corners, a value of plain ASCII as
// the symbol of that name in slate, anything else as emoji text. Over a cover it is larger and
// sits on a tile of the editor background; without an emoji it reads "Add emoji".
class EmojiButton : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Look { addEmoji, picture, symbol, text };

    explicit EmojiButton(QWidget *parent = nullptr);

    void setEmoji(const std::optional<QString> &emoji, bool hasCover);
    Look look() const { return m_look; }
    // The side of the square frame (picture and symbol) or the text's point size (emoji text).
    int drawnSize() const;
    bool onTile() const { return m_hasCover && m_look != Look::addEmoji; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int frameSide() const { return m_hasCover ? 52 : 40; }
    int padding() const { return onTile() ? 4 : 0; }
    QFont emojiFont() const;

    std::optional<QString> m_emoji;
    bool m_hasCover = false;
    Look m_look = Look::addEmoji;
    QImage m_picture;
};

} // namespace mirvo
