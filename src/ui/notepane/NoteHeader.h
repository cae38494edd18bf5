#pragma once

#include "ui/notepane/CoverPickerView.h"
#include "ui/notepane/NotePanePorts.h"
#include "ui/sidebar/IconPickerView.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QToolButton;

namespace mirvo {

class CoverBanner;
class EmojiButton;
class MetaLine;
class PropertiesMenu;

// The top of the open note: the cover banner when the note names one, the emoji row (emoji,
// "Add cover", the "Tasks hidden" hint, the properties menu) pulled 22 points up over the banner's
// lower edge, where only its controls take the pointer and the banner's credit and buttons keep
// beside them, a notice when the note's frontmatter block is malformed, and the meta line. Built
// once; follow() updates it from the state.
class NoteHeader : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kCoverInset = 10;
    static constexpr int kOverlap = 22;

    explicit NoteHeader(NotePanePorts ports, QWidget *parent = nullptr);

    void follow();

    bool hasCover() const;
    CoverBanner &banner() { return *m_banner; }
    EmojiButton &emojiButton() { return *m_emoji; }
    QWidget &emojiRow() { return *m_row; }
    QToolButton &addCoverButton() { return *m_addCover; }
    QLabel &tasksHiddenHint() { return *m_tasksHidden; }
    QToolButton &propertiesButton() { return *m_propertiesButton; }
    PropertiesMenu &propertiesMenu() { return *m_properties; }
    QLabel &notice() { return *m_notice; }
    MetaLine &metaLine() { return *m_meta; }
    // The emoji chooser while it is up.
    IconPickerView *emojiPicker() const { return m_picker; }
    // The cover picker while it is up.
    CoverPickerView *coverPicker() const { return m_coverPicker; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The row's controls moved, changed size or were shown or hidden: what of the row takes the
    // pointer, and where the banner's credit and buttons go.
    void followRowControls();
    void openEmojiPicker();
    void openCoverPicker();
    void relayout();
    int layoutHeight(int width) const;

    NotePanePorts m_ports;
    CoverBanner *m_banner = nullptr;
    QWidget *m_row = nullptr;
    EmojiButton *m_emoji = nullptr;
    QToolButton *m_addCover = nullptr;
    QLabel *m_tasksSymbol = nullptr;
    QLabel *m_tasksHidden = nullptr;
    QToolButton *m_propertiesButton = nullptr;
    PropertiesMenu *m_properties = nullptr;
    QLabel *m_notice = nullptr;
    MetaLine *m_meta = nullptr;
    QPointer<IconPickerView> m_picker;
    QPointer<CoverPickerView> m_coverPicker;
};

} // namespace mirvo
