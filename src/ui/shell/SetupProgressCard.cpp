/*
 * Draws a checklist card of three set-up steps and keeps it in line with the program's state.
 * Nothing about progress is stored: stepsDone() asks the vaults, the calendar and the model store
 * each time, and follow() turns the answer into the count, the rows and the card's visibility.
 * Signals from those sources call follow(). A click goes to act(), which only leads the user to
 * the right place; the step counts as done when the state says so.
 */
#include "ui/shell/SetupProgressCard.h"

#include "core/appstate/AppState.h"
#include "core/appstate/Navigation.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/VaultOnboarding.h"
#include "core/appstate/VaultRuntimes.h"
#include "core/i18n/Localization.h"
#include "platform/settings/UserDefaults.h"
#include "recording/models/WhisperModelStore.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/sidebar/VaultFolderChoice.h"
#include "ui/style/Brand.h"
#include "ui/style/FixedFont.h"
#include "ui/style/PlainText.h"
#include "ui/style/SidebarCard.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace mirvo {

namespace {

// Pixels: the steps stay on one line in the narrowest sidebar.
constexpr int kStepPixels = 12;
// Pixels between the mark and the title.
constexpr int kStepGap = 7;

// One step: its circle, or a mint check mark once done, and its title, struck through in slate
// once done. The whole row takes the click.
class StepRow : public QAbstractButton
{
public:
    StepRow(const QString &title, QWidget *parent)
        : QAbstractButton(parent)
    {
        setText(title);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        QFont f = font();
        f.setPixelSize(kStepPixels);
        setFont(f);
    }

    // The enabled flag is the row's only record of being done: it blocks the click, and
    // paintEvent() reads it back to choose mark and ink.
    void setDone(bool done)
    {
        QFont f = font();
        f.setStrikeOut(done);
        setFont(f);
        setEnabled(!done);
        setCursor(done ? Qt::ArrowCursor : Qt::PointingHandCursor);
        update();
    }

    // With a mark of 11 and a title of 120 pixels the width is 11 + 7 + 120 = 138.
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        return { markSize() + kStepGap + metrics.horizontalAdvance(text()), metrics.height() + 2 };
    }
    // Leaves the title out of the width, so the row never forces the sidebar wider; paintEvent()
    // shortens the title with an ellipsis instead.
    QSize minimumSizeHint() const override { return { markSize() + kStepGap, sizeHint().height() }; }
    // The mark stands as tall as the title's capitals.
    int markSize() const { return QFontMetrics(font()).ascent(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const bool done = !isEnabled();
        QPainter p(this);
        const int size = markSize();
        const QPixmap mark
            = SymbolIcons::pixmap(done ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"),
                size, done ? Brand::mint() : Brand::slate(), devicePixelRatioF());
        // Centres the mark vertically: in a row 17 pixels tall, a mark of 11 starts at (17 - 11) /
        // 2 = 3.
        p.drawPixmap(QPoint(0, (height() - size) / 2), mark);
        p.setFont(font());
        // The Active group is named outright, so an open step's title keeps its colour when the
        // window loses the focus.
        QColor ink = done ? Brand::slate() : palette().color(QPalette::Active, QPalette::WindowText);
        if (isDown())
            ink.setAlphaF(0.6f);
        p.setPen(ink);
        const QRect textArea = rect().adjusted(size + kStepGap, 0, 0, 0);
        p.drawText(textArea, Qt::AlignVCenter | Qt::AlignLeft,
            QFontMetrics(font()).elidedText(text(), Qt::ElideRight, textArea.width()));
    }
};

} // namespace

SetupProgressCard::SetupProgressCard(AppState &state, WhisperModelStore &models, QWidget *parent)
    : QFrame(parent)
    , m_state(state)
    , m_models(models)
{
    setObjectName(QStringLiteral("setupProgressCard"));
    QVBoxLayout *outer = SidebarCard::layout(this);

    auto *header = new QHBoxLayout;
    header->setSpacing(6);
    QLabel *title = SidebarCard::title(this, "setupTitle");
    title->setText(L("First steps"));
    header->addWidget(title, 0, Qt::AlignVCenter);
    m_count = PlainText::label(this);
    m_count->setObjectName(QStringLiteral("setupCount"));
    m_count->setFont(FixedFont::pixels(11));
    QPalette slate = m_count->palette();
    slate.setColor(QPalette::WindowText, Brand::slate());
    m_count->setPalette(slate);
    header->addWidget(m_count, 0, Qt::AlignVCenter);
    header->addStretch(1);
    m_hide = new QToolButton(this);
    m_hide->setObjectName(QStringLiteral("setupHide"));
    m_hide->setAutoRaise(true);
    m_hide->setIcon(SymbolIcons::icon(QStringLiteral("xmark"), Brand::slate(), 10));
    m_hide->setIconSize(QSize(10, 10));
    m_hide->setToolTip(L("Hide"));
    m_hide->setAccessibleName(L("Hide"));
    header->addWidget(m_hide, 0, Qt::AlignVCenter);
    outer->addLayout(header);

    // The order must match the Step enum and stepsDone(): the loop turns the index into a Step,
    // and follow() pairs rows and results by the same index.
    const QString titles[]
        = { L("Choose a notes folder"), L("Allow calendar access"), L("Download a transcription model") };
    for (int i = 0; i < 3; ++i) {
        auto *row = new StepRow(titles[i], this);
        m_steps[i] = row;
        outer->addWidget(row);
        connect(row, &QAbstractButton::clicked, this, [this, i] { act(Step(i)); });
    }

    // No signal is connected for the stored key, so follow() is called by hand to take the card
    // away.
    connect(m_hide, &QToolButton::clicked, this, [this] {
        platform::UserDefaults::standard().setValue(QString::fromLatin1(kHiddenKey), true);
        follow();
    });
    // The calendar step listens to two signals, access and target calendar; the other two steps
    // have one each.
    connect(&m_state.vaults(), &VaultRuntimes::vaultsChanged, this, &SetupProgressCard::follow);
    connect(&m_state, &AppState::calendarAccessChanged, this, &SetupProgressCard::follow);
    connect(&m_state, &AppState::targetCalendarChanged, this, &SetupProgressCard::follow);
    connect(&m_models, &ModelStore::installedChanged, this, &SetupProgressCard::follow);
    follow();
}

std::array<bool, 3> SetupProgressCard::stepsDone() const
{
    return { !m_state.vaults().list().isEmpty(), m_state.calendarReady(), !m_models.installed().isEmpty() };
}

// With the steps at { true, false, true } the card is wanted, unless the hidden key is set, which
// wins over open steps.
bool SetupProgressCard::wanted() const
{
    const std::array<bool, 3> done = stepsDone();
    return !platform::UserDefaults::standard().boolValue(QString::fromLatin1(kHiddenKey))
        && !std::all_of(done.begin(), done.end(), [](bool d) { return d; });
}

QString SetupProgressCard::countText() const
{
    return m_count->text();
}

QAbstractButton *SetupProgressCard::hideButton() const
{
    return m_hide;
}

// Works in both directions: a step that is no longer done, such as when the last vault is removed,
// opens its row again and can bring the card back. Two steps done give "2/3".
void SetupProgressCard::follow()
{
    const std::array<bool, 3> done = stepsDone();
    m_count->setText(QStringLiteral("%1/3").arg(std::count(done.begin(), done.end(), true)));
    // The cast holds because the constructor puts nothing but StepRow objects into m_steps.
    for (int i = 0; i < 3; ++i)
        static_cast<StepRow *>(m_steps[i])->setDone(done[i]);
    // Shown only inside the sidebar: a card without a parent would open as a window of its own.
    if (!wanted())
        hide();
    else if (isHidden() && parentWidget())
        show();
}

// Marks nothing as done. Adopting a folder, for example, reaches the card only through
// vaultsChanged and follow().
void SetupProgressCard::act(Step step)
{
    Navigation &navigation = m_state.navigation();
    switch (step) {
    case notesFolder:
        chooseVaultFolder(
            [this](const QString &folder) { VaultOnboarding(m_state).adoptVaultFolder(folder); }, window());
        break;
    case calendar:
        // Planning mode shows the calendar set-up until a calendar is ready.
        navigation.setEditorMode(EditorMode::planning);
        break;
    case transcriptionModel:
        // The recordings library offers the model download while none is installed.
        navigation.setEditorMode(EditorMode::notes);
        m_state.note().setSelectedFile(std::nullopt);
        navigation.setBrowseScope(BrowseScope::of(BrowseScope::Kind::recordings));
        break;
    }
}

// The refresh may lead back into follow() through installedChanged. That does not show the card a
// second time, as follow() calls show() only on a hidden card.
void SetupProgressCard::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    // A model downloaded elsewhere counts at once.
    m_models.refresh();
}

void SetupProgressCard::paintEvent(QPaintEvent *)
{
    SidebarCard::paint(this, Brand::hairline(palette()));
}

} // namespace mirvo
