#include "core/vault/VaultWatcher.h"

#include "platform/fswatch/RecursiveWatcher.h"
#include "platform/io/AtomicWrite.h"

#include <QObject>

namespace mirvo {

VaultWatcher::VaultWatcher(const QString &path, Callback onChange, int latencyMs)
    : m_onChange(std::move(onChange))
{
    start(path, latencyMs);
}

VaultWatcher::~VaultWatcher() = default;

bool VaultWatcher::isActive() const
{
    return m_stream && m_stream->isActive();
}

void VaultWatcher::deliverPending()
{
    if (m_stream)
        m_stream->deliverPending();
}

bool VaultWatcher::sawSymbolicLinks() const
{
    return m_stream && m_stream->sawSymbolicLinks();
}

void VaultWatcher::start(const QString &path, int latencyMs)
{
    // Every folder costs an inotify watch. Version-control objects and package trees can hold
    // thousands of folders whose changes the program ignores anyway, so only those two are not
    // entered; changes to the folders themselves are still reported.
    static const QSet<QString> notEntered { QStringLiteral(".git"), QStringLiteral("node_modules") };
    m_stream = std::make_unique<platform::RecursiveWatcher>(path, latencyMs, notEntered);
    if (!m_stream->isActive())
        return;
    QObject::connect(m_stream.get(), &platform::RecursiveWatcher::changed, m_stream.get(),
        [this](const platform::FileEventBatch &batch) {
            QList<Change> changes;
            changes.reserve(batch.size());
            for (const platform::FileEvent &e : batch) {
                // The hidden temporary file of an atomic write comes and goes with the write; the
                // note it replaces reports the change.
                const qsizetype slash = e.path.lastIndexOf(u'/');
                if (platform::AtomicWrite::isTemporaryName(QStringView(e.path).mid(slash + 1)))
                    continue;
                changes.append(Change { e.path, e.flags });
            }
            if (m_onChange && !changes.isEmpty())
                m_onChange(changes);
        });
}

} // namespace mirvo
