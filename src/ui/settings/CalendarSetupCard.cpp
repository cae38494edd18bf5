/*
 * Guides the user through two steps: getting access to the calendar store, then choosing the
 * calendar that time blocks go to. follow switches the card between these states whenever access
 * or configuration changes, and fillChoice lists the writable calendars. A refused request sets
 * m_denied, which brings up an explanation and, where a store path is known, a button to open the
 * folder. Apply hands the chosen calendar to the config. The contents sit on a child widget placed
 * by hand, so the card answers for its own size.
 */
#include "ui/settings/CalendarSetupCard.h"

#include "core/appstate/CalendarSource.h"
#include "core/appstate/ConfigPort.h"
#include "core/calendar/CalendarLists.h"
#include "core/calendar/CalendarService.h"
#include "core/i18n/Localization.h"
#include "platform/desktop/LinkOpener.h"
#include "ui/settings/SettingsForm.h"
#include "ui/style/Brand.h"
#include "ui/style/FixedFont.h"
#include "ui/style/PlainText.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace mirvo {

namespace {

constexpr int kWidth = 420;
constexpr int kPadding = 16;

// The card's rounded ground.
class CardGround : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 14, 14);
        p.fillPath(shape, Brand::surfaceSubtle(palette()));
    }
};

// Word wrap makes the label's height depend on its width, which is why the card computes its
// height for a given width below.
QLabel *text(int pixels, QWidget *parent)
{
    auto *label = PlainText::label(parent);
    label->setWordWrap(true);
    QFont f = label->font();
    f.setPixelSize(pixels);
    label->setFont(f);
    return label;
}

void paint(QLabel *label, const QColor &colour)
{
    // Changes only the text colour in a copy of the label's palette; its other colours stay.
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

// Blue with white text: the button the card is about, which Return presses.
QPushButton *prominent(const QString &title, QWidget *parent)
{
    auto *button = new QPushButton(title, parent);
    // Qt lets Return press a default button only inside a dialog. For Apply, keyPressEvent below
    // covers other windows.
    button->setDefault(true);
    QPalette accent = button->palette();
    accent.setColor(QPalette::Button, Brand::blue());
    accent.setColor(QPalette::ButtonText, Qt::white);
    button->setPalette(accent);
    return button;
}

} // namespace

CalendarSetupCard::CalendarSetupCard(ConfigPort &config, CalendarSource &calendar, QWidget *parent)
    : QWidget(parent)
    , m_config(config)
    , m_calendar(calendar)
{
    setObjectName(QStringLiteral("calendarSetupCard"));
    // 420 pixels of ground plus 16 of padding on either side make the card at most 452 wide.
    setMaximumWidth(kWidth + 2 * kPadding);
    // The vertical Maximum policy treats sizeHint as the upper limit, so a tall parent does not
    // stretch the card.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // The ground is placed by hand (resizeEvent) rather than by a layout: a layout would answer
    // for the card's height at the full width offered, not at the card's own narrower width.
    m_ground = new CardGround(this);

    auto *column = new QVBoxLayout(m_ground);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(12);
    m_title = text(15, m_ground);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    column->addWidget(m_title);
    m_explanation = text(12, m_ground);
    paint(m_explanation, SettingsForm::secondary(this));
    column->addWidget(m_explanation);
    m_blocking = text(12, m_ground);
    paint(m_blocking, SettingsForm::secondary(this));
    column->addWidget(m_blocking);

    // The folder is shown as the file system names it.
    m_folder = text(11, m_ground);
    m_folder->setFont(FixedFont::over(m_folder->font()));
    m_folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long path without spaces cannot wrap well; ignoring its width hint keeps it from dictating
    // the card's width.
    m_folder->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    paint(m_folder, SettingsForm::secondary(this));
    column->addWidget(m_folder);
    m_notice = text(12, m_ground);
    m_notice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    paint(m_notice, SettingsForm::orange());
    column->addWidget(m_notice);
    auto *accessButtons = new QHBoxLayout;
    accessButtons->setSpacing(8);
    m_allow = prominent(L("Allow calendar access"), m_ground);
    m_openFolder = new QPushButton(L("Open calendar folder"), m_ground);
    m_openFolder->setAutoDefault(false);
    accessButtons->addWidget(m_allow);
    accessButtons->addWidget(m_openFolder);
    accessButtons->addStretch(1);
    column->addLayout(accessButtons);

    m_choice = new QComboBox(m_ground);
    // The box asks for room for about twelve characters instead of its longest entry, so a long
    // calendar name does not widen the card.
    m_choice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_choice->setMinimumContentsLength(12);
    m_choice->setAccessibleName(L("Where should time blocks go?"));
    column->addWidget(m_choice);
    m_noCalendar = text(12, m_ground);
    m_noCalendar->setTextInteractionFlags(Qt::TextSelectableByMouse);
    paint(m_noCalendar, SettingsForm::orange());
    column->addWidget(m_noCalendar);
    m_apply = prominent(L("Apply"), m_ground);
    column->addWidget(m_apply, 0, Qt::AlignLeft);

    connect(m_allow, &QPushButton::clicked, this, &CalendarSetupCard::requestAccess);
    connect(m_openFolder, &QPushButton::clicked, this, &CalendarSetupCard::openFolder);
    connect(m_apply, &QPushButton::clicked, this, &CalendarSetupCard::apply);
    // Apply is available only while a calendar with an identifier is selected.
    connect(m_choice, &QComboBox::currentIndexChanged, this,
        [this] { m_apply->setEnabled(!chosen().isEmpty()); });
    connect(&m_config, &ConfigPort::calendarAccessChanged, this, &CalendarSetupCard::follow);
    connect(&m_config, &ConfigPort::configChanged, this, &CalendarSetupCard::follow);
    connect(&m_calendar, &CalendarSource::storeChanged, this, &CalendarSetupCard::followStore);
    // The parts were created without texts or visibility, so the first state is set here rather
    // than at the first signal.
    follow();
}

// Returns an empty string when nothing is selected, which callers treat as no choice.
QString CalendarSetupCard::chosen() const
{
    return m_choice->currentIndex() < 0 ? QString() : m_choice->currentData().toString();
}

QString CalendarSetupCard::storeRoot() const
{
    CalendarService *service = m_config.calendarService();
    return service ? service->store().root() : QString();
}

// Sets each part's text and visibility from the current access, configuration and m_denied, so it
// may run at any time and in any order with the signals. It ends by refilling the choice with the
// suggested calendar.
void CalendarSetupCard::follow()
{
    const bool access = m_config.hasCalendarAccess();
    m_title->setText(access ? L("Where should time blocks go?") : L("Time needs the calendar."));
    m_explanation->setText(access
            ? L("Tasks with a time are written as events into exactly this calendar. A dedicated \"Tasks\" "
                "calendar keeps them separate from meetings.")
            : L("Mirvo shows your events here and writes time blocks from tasks into your calendar folder — "
                "a vdir folder of .ics files that khal shows and vdirsyncer syncs with your calendar server. "
                "Nothing leaves the device."));
    // The choice starts the automatic blocking: the card says so before it is made.
    const bool blocking = access && m_config.config().autoBlockTasks.value_or(true);
    m_blocking->setText(blocking
            ? L("Tasks with a date and a time are added to this calendar automatically when "
                "their note is saved. Before adding tasks that are already in your notes, "
                "Mirvo asks.")
            : QString());
    m_blocking->setVisible(blocking);
    const QString root = storeRoot();
    m_folder->setText(root);
    m_folder->setVisible(!access && !root.isEmpty());
    // m_denied remembers the last request's result. The notice also checks access, so it
    // disappears once access comes by another way, even while the flag is still set.
    m_notice->setText(m_denied && !access ? deniedText() : QString());
    m_notice->setVisible(m_denied && !access);
    m_allow->setVisible(!access);
    m_openFolder->setVisible(m_denied && !access && !root.isEmpty());

    m_choice->setVisible(access);
    m_apply->setVisible(access);
    fillChoice(QString());
}

void CalendarSetupCard::followStore()
{
    // Without access the choice is hidden; follow fills it when access arrives.
    if (!m_config.hasCalendarAccess())
        return;
    CalendarService *service = m_config.calendarService();
    QStringList ids;
    if (service) {
        for (const platform::CalendarInfo &c : CalendarLists::writable(service->store()))
            ids << c.identifier;
    }
    // Refills only when the identifiers or their order differ from those listed, so other store
    // changes leave the box and the user's selection alone. chosen() returns a copy, which stays
    // valid while fillChoice clears the box.
    if (ids != m_shownIds)
        fillChoice(chosen());
}

// Lists the writable calendars and selects `keep` if it is still among them, otherwise the
// suggested one. An empty `keep` asks for the suggestion. With neither, nothing is selected and
// Apply is off.
void CalendarSetupCard::fillChoice(const QString &keep)
{
    m_choice->clear();
    m_shownIds.clear();
    CalendarService *service = m_config.calendarService();
    QList<platform::CalendarInfo> writable;
    if (m_config.hasCalendarAccess() && service)
        writable = CalendarLists::writable(service->store());
    for (const platform::CalendarInfo &c : std::as_const(writable)) {
        m_choice->addItem(L("%@ — %@", c.title, c.accountTitle), c.identifier);
        m_shownIds << c.identifier;
    }
    int at = m_choice->findData(keep);
    if (at < 0) {
        const std::optional<platform::CalendarInfo> suggested = CalendarLists::suggestion(writable);
        at = suggested ? m_choice->findData(suggested->identifier) : -1;
    }
    // Adding the first item already made it current, so the index is set even when it is -1;
    // otherwise the first calendar would look like a suggestion.
    m_choice->setCurrentIndex(at);
    // If the index was -1 before and after, no signal came, so Apply is set here as well.
    m_apply->setEnabled(!chosen().isEmpty());
    // An empty list is reported only when access exists; without it the card explains the missing
    // access instead.
    const bool none = m_config.hasCalendarAccess() && writable.isEmpty();
    m_noCalendar->setText(none ? L("No writable calendar in %@. Add a calendar folder there, or remove the "
                                   ".readonly file of one.",
                              storeRoot())
                               : QString());
    m_noCalendar->setVisible(none);
}

// Asks the store for its state at the time of display, not at the time of the request. The folder
// may have come back in between, so Granted is a possible answer here too.
QString CalendarSetupCard::deniedText() const
{
    CalendarService *service = m_config.calendarService();
    if (!service)
        return L("The calendar store cannot be reached.");
    const QString root = service->store().root();
    switch (service->store().access()) {
    case platform::CalendarStore::Access::Missing:
        return L("The calendar folder %@ is missing. When it lives on a drive or in a synced folder, mount "
                 "the drive or finish the sync, then allow access again.",
            root);
    case platform::CalendarStore::Access::Unreadable:
        return L("The calendar folder %@ cannot be read or written. Make it a folder you may read and write, "
                 "then allow access again.",
            root);
    case platform::CalendarStore::Access::Emptied:
        return L("The calendar folder %@ holds no calendar any more. Finish the sync (vdirsyncer), then "
                 "allow access again.",
            root);
    case platform::CalendarStore::Access::Granted:
        break;
    }
    // Reachable again since the request: the next request will find it.
    return L("The calendar folder %@ can be reached again. Allow access once more.", root);
}

void CalendarSetupCard::requestAccess()
{
    // The result may arrive after the card is gone, so the callback holds a weak pointer instead
    // of this.
    QPointer<CalendarSetupCard> self(this);
    m_config.requestCalendarAccess([self](bool granted) {
        if (!self)
            return;
        // Must be set before follow, which reads it to decide on the notice and the folder button.
        self->m_denied = !granted;
        self->follow();
    });
}

// Looks the identifier up in a fresh list and passes on that entry, not data kept in the box. If
// the calendar is no longer writable, the configuration stays as it is.
void CalendarSetupCard::apply()
{
    const QString id = chosen();
    CalendarService *service = m_config.calendarService();
    if (id.isEmpty() || !service)
        return;
    // The calendar may have gone or become read-only since it was listed.
    for (const platform::CalendarInfo &c : CalendarLists::writable(service->store())) {
        if (c.identifier == id) {
            m_config.setTargetCalendar(c);
            return;
        }
    }
}

// Climbs from the path to the first parent that is a folder. If only /a exists, /a/b/c leads to
// /a/b and then /a. A file in the folder's place is passed over in the same way.
QString CalendarSetupCard::nearestExistingFolder(const QString &path)
{
    if (path.isEmpty())
        return {};
    QString at = QDir::cleanPath(QDir(path).absolutePath());
    while (!QFileInfo(at).isDir()) {
        const QString parent = QFileInfo(at).path();
        // The parent of a root is the root itself, so this ends the loop when even the root is no
        // folder.
        if (parent == at)
            return {};
        at = parent;
    }
    return at;
}

// The store's folder may be the very thing that is missing, so the nearest existing parent is
// opened instead. Without a service the root is empty and nothing opens.
void CalendarSetupCard::openFolder()
{
    const QString folder = nearestExistingFolder(storeRoot());
    if (!folder.isEmpty())
        platform::LinkOpener::open(QUrl::fromLocalFile(folder));
}

QSize CalendarSetupCard::sizeHint() const
{
    // Asks for the full width and the height the texts need at that width.
    return { maximumWidth(), heightForWidth(maximumWidth()) };
}

bool CalendarSetupCard::hasHeightForWidth() const
{
    // The card has no layout that would report this for it; without it a parent layout would not
    // call heightForWidth.
    return true;
}

int CalendarSetupCard::heightForWidth(int width) const
{
    // Width beyond the maximum is not counted, since the card never gets it: offered 600, it
    // measures the ground at 452 - 32 = 420.
    const int inner = std::min(width, maximumWidth()) - 2 * kPadding;
    return m_ground->heightForWidth(inner) + 2 * kPadding;
}

QSize CalendarSetupCard::minimumSizeHint() const
{
    // The height belongs to the narrowest width, where the texts wrap most.
    const int width = m_ground->minimumSizeHint().width() + 2 * kPadding;
    return { width, heightForWidth(width) };
}

// The ground's layout request reaches the card as an event because the card has no layout to take
// it. updateGeometry passes it on to the layout around the card.
bool CalendarSetupCard::event(QEvent *event)
{
    // The ground's texts or parts changed: the card's height follows.
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::event(event);
}

void CalendarSetupCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Leaves the padding free on each side, matching the 2 * kPadding that the size methods add.
    m_ground->setGeometry(rect().adjusted(kPadding, kPadding, -kPadding, -kPadding));
}

void CalendarSetupCard::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The calendars are read again each time the card comes into view.
    if (m_config.hasCalendarAccess())
        fillChoice(QString());
}

void CalendarSetupCard::keyPressEvent(QKeyEvent *event)
{
    // Key_Return is the main key and Key_Enter the one on the keypad. Apply is invisible without
    // access and disabled without a choice, and then the key goes on to QWidget.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && m_apply->isVisible() && m_apply->isEnabled()) {
        apply();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace mirvo
