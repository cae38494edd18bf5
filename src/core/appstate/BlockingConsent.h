#pragma once

#include "core/appstate/TaskRefList.h"
#include "core/tasks/VaultTask.h"

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

class QThreadPool;

namespace mirvo {

class StateContext;

// Whether the automatic blocking may write into the calendar. Tasks that were in the vaults before
// the user chose them, chose the target calendar or switched the blocking on are not blocked
// without a question: the window asks once, naming how many there are and the calendar, and until
// the answer nothing is written. The answer is kept in the user defaults with the choice it was
// given for (the vaults and the target calendar), beside the window's other remembered answers: a
// restart asks no second time, and a new choice asks again.
class BlockingConsent : public QObject
{
    Q_OBJECT
public:
    enum class Answer {
        blockThem, // block the tasks that are there
        onlyNew, // leave them; block only tasks written from now on
        switchOff, // no automatic blocking at all
    };
    struct Question
    {
        qint64 tasks = 0;
        QString calendar; // the target calendar's title
    };
    // The tasks passed over by "only new" at one moment: a copy that another thread may read.
    class PassedOver
    {
    public:
        PassedOver() = default;
        bool contains(const VaultTask &task) const
        {
            return !m_prints.isEmpty() && m_prints.contains(fingerprint(task));
        }

    private:
        friend class BlockingConsent;
        explicit PassedOver(QSet<QString> prints)
            : m_prints(std::move(prints))
        { }
        QSet<QString> m_prints;
    };

    // The user defaults: the choice that has its answer, and the tasks passed over by "only new".
    static constexpr const char *kAnsweredChoiceKey = "autoBlock.answeredChoice";
    static constexpr const char *kPassedOverKey = "autoBlock.passedOver";

    // Past this many open tasks the count for the question runs on a worker thread, and the
    // question comes when it is done.
    static constexpr qsizetype kCountHereUpTo = 4000;

    explicit BlockingConsent(StateContext &context, QObject *parent = nullptr);
    ~BlockingConsent() override;

    // Looks at the index just published. A choice without an answer is settled at once when no
    // task would be blocked, and otherwise raises the question; nothing happens before the index
    // holds the chosen vaults.
    void review();
    // Whether the automatic blocking may write for the vaults and calendar chosen now.
    bool settled() const;
    const std::optional<Question> &question() const { return m_question; }
    void answer(Answer answer);
    // A task that was there when the user chose to block only tasks written from then on.
    bool passedOver(const VaultTask &task) const;
    PassedOver passedOverNow() const { return PassedOver(m_passedOver); }
    // Automatic blocking was switched on again: the tasks that gathered meanwhile are asked about.
    void reopen();

    // The start of a task the automatic blocking blocks: open, dated and timed, without a block,
    // starting on `now`'s day or later. Most timed tasks of a vault lie in the past; dates are
    // written "yyyy-MM-dd", so those of earlier days are told by their text, without reading their
    // time in the zone.
    static std::optional<QDateTime> blockableStart(const VaultTask &task, const QDateTime &now);

signals:
    void questionChanged();
    // The blocking may write from now on: the question was answered, or the choice needed none
    // (also the choice answered before this start). The next pass looks at every task.
    void settledNow();

private:
    // The vaults and the target calendar as one text; none while either is missing.
    std::optional<QString> choice() const;
    // Made from the task's values alone; any thread.
    static QString fingerprint(const VaultTask &task);
    void settle(const QString &choice);
    // The fingerprints of the tasks the blocking would block now; any thread.
    static QSet<QString> blockable(const TaskRefList &open, const QDateTime &clock);
    // Settles a choice whose vaults hold no such task, and asks about the others.
    void ask(const QString &choice, QSet<QString> there);

    StateContext &m_context;
    std::optional<QString> m_settled; // the choice the blocking may write for
    std::optional<Question> m_question;
    QString m_asked; // the choice the open question is about
    QSet<QString> m_there; // the tasks it counted
    QSet<QString> m_passedOver;
    // The choice whose tasks are being counted on the worker.
    std::optional<QString> m_counting;
    // One thread; destroyed first, it waits for a count that is going on.
    std::unique_ptr<QThreadPool> m_worker;
};

} // namespace mirvo
