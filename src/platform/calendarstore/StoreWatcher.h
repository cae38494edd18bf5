#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>
#include <QTimer>

namespace mirvo::platform {

// Tells the store that its folders changed, once per burst of changes. Watches the root and every
// account and calendar folder; the store hands it the current list after each scan.
class StoreWatcher : public QObject
{
    Q_OBJECT
public:
    explicit StoreWatcher(QObject *parent = nullptr);

    void setPaths(const QStringList &paths);
    // Quiet time after the last change before changed() goes out.
    void setDebounce(int msecs) { m_debounce.setInterval(msecs); }

signals:
    void changed();

private:
    QFileSystemWatcher m_watcher;
    QTimer m_debounce;
    QStringList m_paths;
};

} // namespace mirvo::platform
