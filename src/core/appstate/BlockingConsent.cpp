/*
 * Holds back automatic blocking until the present choice of vaults and target calendar is settled.
 * review() compares that choice with the one settled in memory, then with the one stored in the
 * user defaults, and only then counts the tasks that would be blocked. Small lists are counted at
 * once, large ones on a worker that gets copies and posts its result back, where it is checked
 * against the state of that moment. ask() and answer() lead to settle(), except when the user
 * switches blocking off.
 */
#include "core/appstate/BlockingConsent.h"

#include "core/appstate/StateContext.h"
#include "core/appstate/TaskModel.h"
#include "core/appstate/VaultRuntimes.h"
#include "core/calendar/CalendarService.h"
#include "core/vault/Vault.h"
#include "core/work/Scheduler.h"
#include "platform/calendarstore/LocalTime.h"
#include "platform/settings/UserDefaults.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStringList>
#include <QThreadPool>

namespace mirvo {

namespace {

platform::UserDefaults &defaults()
{
    return platform::UserDefaults::standard();
}

} // namespace

BlockingConsent::BlockingConsent(StateContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
    const QStringList passed
        = defaults().stringList(QString::fromLatin1(kPassedOverKey)).value_or(QStringList());
    m_passedOver = QSet<QString>(passed.cbegin(), passed.cend());
}

BlockingConsent::~BlockingConsent()
{
    // The pool waits for a running count, which ends by posting to this object, so the object must
    // outlast it.
    m_worker.reset();
}

std::optional<QDateTime> BlockingConsent::blockableStart(const VaultTask &task, const QDateTime &now)
{
    if (!task.isOpen() || task.eventID || !task.date || !task.start)
        return std::nullopt;
    const QString today = now.date().toString(Qt::ISODate);
    // Text order equals date order only for dates written at the same length: "2024-03-04" sorts
    // before "2024-03-05". Other lengths are left to the parser.
    if (task.date->size() == today.size() && *task.date < today)
        return std::nullopt;
    const std::optional<QDateTime> start = CalendarService::parseDateTime(*task.date + u' ' + *task.start);
    // Measured against midnight, not the present moment: at 15:00 a task set for 08:00 today still
    // counts.
    if (!start || *start < platform::LocalTime::at(now.date(), QTime(0, 0)))
        return std::nullopt;
    return start;
}

std::optional<QString> BlockingConsent::choice() const
{
    const std::optional<QString> &calendar = m_context.targetCalendarIdentifier();
    const QList<Vault> roots = m_context.vaults().roots();
    if (!calendar || roots.isEmpty())
        return std::nullopt;
    QStringList parts;
    // Cleaned paths keep a trailing slash from making a new choice; the order of the roots does
    // count.
    for (const Vault &v : roots)
        parts.append(QDir::cleanPath(v.root()));
    parts.append(*calendar);
    return parts.join(u'\n');
}

// The line's position is left out, so a task moved within its file keeps its print. Two tasks with
// the same file, title, date and start share one.
QString BlockingConsent::fingerprint(const VaultTask &task)
{
    // The place and what the user wrote: a task given a new title or time counts as written anew.
    const QString text = QDir::cleanPath(task.file) + u'\n' + task.title + u'\n'
        + task.date.value_or(QString()) + u' ' + task.start.value_or(QString());
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex().left(20));
}

bool BlockingConsent::settled() const
{
    const std::optional<QString> now = choice();
    return now && m_settled == now;
}

bool BlockingConsent::passedOver(const VaultTask &task) const
{
    return passedOverNow().contains(task);
}

// The choice is recorded before the signals go out, so that listeners asking settled() already get
// true.
void BlockingConsent::settle(const QString &choice)
{
    m_settled = choice;
    defaults().setValue(QString::fromLatin1(kAnsweredChoiceKey), choice);
    if (m_question) {
        m_question.reset();
        m_there.clear();
        emit questionChanged();
    }
    emit settledNow();
}

void BlockingConsent::review()
{
    const std::optional<QString> now = choice();
    // An unset option counts as on. An open question is withdrawn once it no longer applies.
    if (!m_context.config().autoBlockTasks.value_or(true) || !now) {
        if (m_question) {
            m_question.reset();
            emit questionChanged();
        }
        return;
    }
    if (m_settled == now)
        return;
    if (defaults().value(QString::fromLatin1(kAnsweredChoiceKey)).toString() == *now) {
        settle(*now);
        return;
    }
    if (m_question && m_asked == *now)
        return;
    // The tasks are counted in an index of the chosen vaults, not in one still being replaced.
    QStringList roots;
    for (const Vault &v : m_context.vaults().roots())
        roots.append(v.root());
    if (m_context.planning().publishedRoots() != roots)
        return;
    if (m_counting == *now)
        return;
    const QDateTime clock = m_context.scheduler().now();
    // The published list is a snapshot that no later publication changes.
    const TaskRefList open = m_context.tasks().allOpen();
    // Exactly 4000 tasks are still counted here; 4001 go to the worker.
    if (open.size() <= kCountHereUpTo) {
        ask(*now, blockable(open, clock));
        return;
    }
    m_counting = *now;
    if (!m_worker) {
        m_worker = std::make_unique<QThreadPool>();
        m_worker->setMaxThreadCount(1);
    }
    m_worker->start([this, open, clock, choice = *now] {
        auto there = std::make_shared<QSet<QString>>(blockable(open, clock));
        QMetaObject::invokeMethod(
            this,
            [this, choice, there] {
                // If the choice went from A to B during the count, `m_counting` names B when A's
                // result arrives. That result is dropped and B's mark stays.
                if (m_counting != choice)
                    return;
                m_counting.reset();
                // The choice was answered, changed or switched off meanwhile: looked at afresh.
                if (this->choice() != choice || m_settled == choice
                    || !m_context.config().autoBlockTasks.value_or(true)) {
                    review();
                    return;
                }
                ask(choice, std::move(*there));
            },
            Qt::QueuedConnection);
    });
}

QSet<QString> BlockingConsent::blockable(const TaskRefList &open, const QDateTime &clock)
{
    QSet<QString> there;
    for (const VaultTask &t : open) {
        if (blockableStart(t, clock))
            there.insert(fingerprint(t));
    }
    return there;
}

void BlockingConsent::ask(const QString &choice, QSet<QString> there)
{
    if (there.isEmpty()) {
        settle(choice);
        return;
    }
    // There is an identifier here, because callers pass a choice() just confirmed, and that needs
    // one.
    QString title = *m_context.targetCalendarIdentifier();
    if (CalendarService *service = m_context.calendarService()) {
        // Otherwise the identifier names it well enough.
        if (const Result<platform::CalendarInfo> target = service->targetCalendar(m_context.config());
            target.ok())
            title = target.value().title;
    }
    m_asked = choice;
    m_there = std::move(there);
    // Read from the member, since `there` has been moved from. Tasks with equal prints count as
    // one.
    m_question = Question { m_there.size(), title };
    emit questionChanged();
}

void BlockingConsent::answer(Answer answer)
{
    if (!m_question)
        return;
    switch (answer) {
    case Answer::blockThem:
        m_passedOver.clear();
        defaults().remove(QString::fromLatin1(kPassedOverKey));
        settle(m_asked);
        return;
    case Answer::onlyNew: {
        // Added to the earlier ones, so tasks passed over for a former choice stay passed over.
        m_passedOver.unite(m_there);
        defaults().setValue(
            QString::fromLatin1(kPassedOverKey), QStringList(m_passedOver.cbegin(), m_passedOver.cend()));
        settle(m_asked);
        return;
    }
    // Nothing is settled or stored here, so the choice stays without an answer.
    case Answer::switchOff: {
        m_question.reset();
        m_there.clear();
        emit questionChanged();
        Config next = m_context.config();
        next.autoBlockTasks = false;
        m_context.updateConfig(next);
        return;
    }
    }
}

void BlockingConsent::reopen()
{
    // Raises no question itself; that is left to the next review().
    m_settled.reset();
    defaults().remove(QString::fromLatin1(kAnsweredChoiceKey));
}

} // namespace mirvo
