#pragma once

#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

namespace mirvo {

class CalendarSource;
class ConfigPort;

// Shown where a timeline would be while the calendar is not ready for time blocks. Without access
// to the calendar folder it explains what the folder is for, shows where it is and looks at it
// again on request; when it is still out of reach it says why and offers to open the folder. With
// access it asks which writable calendar receives the time blocks, the likeliest one chosen.
class CalendarSetupCard : public QWidget
{
    Q_OBJECT
public:
    // Follows the access and the target through `config`, the store's calendars through `calendar`.
    CalendarSetupCard(ConfigPort &config, CalendarSource &calendar, QWidget *parent = nullptr);

    // The last request of this card found the store still out of reach.
    bool denied() const { return m_denied; }
    // The identifier of the calendar in the choice; empty for none.
    QString chosen() const;

    // The parts, for tests. The "without access" ones are hidden while there is access, and the
    // other way round.
    QLabel *titleLabel() const { return m_title; }
    QLabel *explanation() const { return m_explanation; }
    // What the choice sets going while automatic blocking is on; hidden otherwise.
    QLabel *blockingNote() const { return m_blocking; }
    QLabel *folderLabel() const { return m_folder; }
    QLabel *deniedNotice() const { return m_notice; }
    QPushButton *allowButton() const { return m_allow; }
    QPushButton *openFolderButton() const { return m_openFolder; }
    QComboBox *calendarChoice() const { return m_choice; }
    QPushButton *applyButton() const { return m_apply; }

    // Looks at the store again (ConfigPort::requestCalendarAccess).
    void requestAccess();
    // Makes the chosen calendar the target, when it is still a writable calendar.
    void apply();
    // Opens the calendar folder, or the nearest folder above it that exists, in the file manager.
    void openFolder();

    // The path itself when it is a folder, else the nearest folder above it; empty for none.
    static QString nearestExistingFolder(const QString &path);

    // As wide as it may be, and as tall as its texts need at the width it gets: a wider offer
    // does not make it shorter than its wrapped texts.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    // Shows the part that fits the access, with the writable calendars read afresh and the
    // suggestion chosen.
    void follow();
    // Reads the writable calendars again when the store changed, keeping the choice when it is
    // still there.
    void followStore();
    void fillChoice(const QString &keep);
    QString storeRoot() const;
    QString deniedText() const;

    ConfigPort &m_config;
    CalendarSource &m_calendar;
    bool m_denied = false;
    QWidget *m_ground = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_explanation = nullptr;
    QLabel *m_blocking = nullptr;
    QLabel *m_folder = nullptr;
    QLabel *m_notice = nullptr;
    QPushButton *m_allow = nullptr;
    QPushButton *m_openFolder = nullptr;
    QComboBox *m_choice = nullptr;
    QLabel *m_noCalendar = nullptr;
    QPushButton *m_apply = nullptr;
    QStringList m_shownIds;
};

} // namespace mirvo
