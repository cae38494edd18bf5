#pragma once

#include <QFrame>

#include <array>

class QAbstractButton;
class QLabel;
class QToolButton;

namespace mirvo {

class AppState;
class WhisperModelStore;

// "First steps" at the foot of the sidebar: a notes folder, a calendar for time blocks and a
// speech model, with the count done. An open step takes the user where it is done; a done one is
// struck through and cannot be clicked. The card goes away when all three are done or when the
// user hides it, which is kept in the user defaults for good.
class SetupProgressCard : public QFrame
{
    Q_OBJECT
public:
    static constexpr const char *kHiddenKey = "setup.hidden";
    enum Step { notesFolder, calendar, transcriptionModel };

    SetupProgressCard(AppState &state, WhisperModelStore &models, QWidget *parent = nullptr);

    // Which of the three steps are done now, in the order of the rows.
    std::array<bool, 3> stepsDone() const;
    // Whether the card wants to be seen: not hidden by the user and a step still open.
    bool wanted() const;
    QString countText() const;
    QAbstractButton *stepButton(Step step) const { return m_steps[step]; }
    QAbstractButton *hideButton() const;

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Shows the count and the steps as they stand, or takes the card away.
    void follow();
    void act(Step step);

    AppState &m_state;
    WhisperModelStore &m_models;
    QLabel *m_count = nullptr;
    QToolButton *m_hide = nullptr;
    std::array<QAbstractButton *, 3> m_steps {};
};

} // namespace mirvo
