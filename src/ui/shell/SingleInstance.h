#pragma once

#include <QObject>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

namespace mirvo {

// One window app per user session. The first start holds a lock in a private runtime folder and
// listens on a local socket beside it; a later start (also "mirvo app FILE…" from the desktop entry)
// hands its files and the request to show the window to that one and ends, so that two window apps
// never run their automatic passes on the same vaults. The lock is the kernel's, so an instance
// that died, even by SIGKILL, leaves nothing that keeps the next start from taking over.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Role {
        first, // this process is the window app: it listens for later starts
        handedOver, // a running window app took the files; this process ends
        alone, // the runtime folder is not usable: the process runs without the guard
    };

    explicit SingleInstance(QObject *parent = nullptr);
    ~SingleInstance() override;

    // Becomes the first instance or hands `files` (made absolute against the current folder) to
    // the running one. Throws QuorvelError when a window app runs but does not take them. A
    // reason for `alone` goes to *warning.
    Role claim(const QStringList &files, QString *warning = nullptr);

    // $XDG_RUNTIME_DIR/mirvo when that is an absolute folder, else the user's cache folder's
    // "mirvo-laufzeit"; made with mode 0700 and checked to be the user's own.
    static QString folder();
    static QString socketPath() { return folder() + QStringLiteral("/fenster.sock"); }

signals:
    // A later start asked to show the window and to open these files (absolute paths).
    void requested(const QStringList &files);

private:
    bool listen(QString *warning);
    void accept();
    void readRequest(QLocalSocket *socket);

    int m_lock = -1;
    QLocalServer *m_server = nullptr;
};

} // namespace mirvo
