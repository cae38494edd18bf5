#pragma once

#include "recording/models/ModelFile.h"
#include "recording/models/ModelKind.h"

#include <QCoreApplication>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <map>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QUrl;

namespace mirvo {

// What the speech, speaker and language-model stores share: the files of one kind in the models
// folder, downloads into that folder with progress, cancelling and removing. A store lives on the
// main thread and every change and callback happens there.
//
// A download streams into a temporary file beside its destination and replaces the destination
// only once the transfer is complete by the transport's own account (the announced length met, a
// chunked answer ended; an answer that ends by closing counts only when the catalogue pins its
// size), the file begins with its kind's signature and, where the catalogue knows them, size and
// SHA-256 agree. No download reads past the pinned size, or past the kind's limit, and one that
// moves less than 64 KiB in a window of 30 s is ended: a failed or cancelled download leaves the
// folder as it was.
class ModelStore : public QObject
{
    Q_OBJECT

public:
    ~ModelStore() override;

    // File names of this store's kind found in the models folder at the last refresh.
    const QSet<QString> &installed() const { return m_installed; }
    // File name -> fraction done (0 to 1), from the start of a download until it ends; an entry
    // is what marks a file as downloading.
    const QMap<QString, double> &progress() const { return m_progress; }
    // The last failed download's message; starting a download clears it.
    const QString &lastError() const { return m_lastError; }
    // File names whose transfers are running.
    QStringList tasks() const;

    // Ends the file's transfer without an error; nothing when it has none.
    void cancel(const QString &fileName);
    // Re-reads the models folder into `installed`.
    void refresh();
    // Deletes the file from the models folder and refreshes. A running download of the same name
    // goes on.
    void remove(const QString &fileName);

    static constexpr qint64 kMinimumPace = 64 * 1024; // bytes per pace window

    // Lower-case extension of this store's files ("bin", "onnx", "gguf").
    const QString &extension() const { return m_kind.extension; }
    const ModelKind &kind() const { return m_kind; }

    // Plain http to a loopback host (tests serve their files that way); off unless set.
    void setLoopbackHttpAllowed(bool allowed) { m_loopbackHttpAllowed = allowed; }
    // A transfer that moves less than kMinimumPace bytes in a window this long fails.
    void setPaceWindow(std::chrono::milliseconds window) { m_paceWindow = window; }

    // A model's file name must stay inside the models folder: no "/", no "..", not empty.
    static bool isAllowedFileName(const QString &fileName);
    // Whether a new fraction is worth showing after the one shown (none yet: nothing shown): steps
    // of at least one hundredth, and the end always.
    static bool worthPublishing(std::optional<double> shown, double fraction);

signals:
    void installedChanged();
    void progressChanged();
    void lastErrorChanged();

protected:
    ModelStore(ModelKind kind, QObject *parent);

    // Starts the file's download unless one is running.
    void startDownload(const ModelFile &file);

    // The one store of a kind, made on first use and living until the process ends, on the
    // application's thread so that its transfers call back there.
    template<typename Store> static Store &sharedOf()
    {
        static Store *const store = [] {
            auto *made = new Store;
            if (QCoreApplication *app = QCoreApplication::instance())
                made->moveToThread(app->thread());
            return made;
        }();
        return *store;
    }

private:
    struct Transfer;

    bool addressAllowed(const QUrl &url) const;
    Transfer *transferOf(QNetworkReply *reply) const;
    void setLastError(const QString &message);
    void onRedirected(QNetworkReply *reply, const QUrl &target);
    // Takes the next piece of the answer; false ends the transfer with its failure set.
    bool take(Transfer &transfer, QNetworkReply *reply, const QByteArray &chunk);
    void publishProgress(const Transfer &transfer, QNetworkReply *reply);
    void onFinished(QNetworkReply *reply);
    // What went wrong with a transfer that failed on its own, in words for the error line.
    QString transferProblem(QNetworkReply *reply) const;
    // Why the bounded read ended the transfer, in words for the error line.
    QString stopProblem(const Transfer &transfer) const;
    // Why a finished transfer is not the file asked for; empty when it is.
    QString mismatch(const Transfer &transfer, QNetworkReply *reply) const;
    QString notOfKind() const;

    ModelKind m_kind;
    QSet<QString> m_installed;
    QMap<QString, double> m_progress;
    QString m_lastError;
    QNetworkAccessManager *m_network = nullptr; // made by the first download
    std::map<QString, std::unique_ptr<Transfer>> m_transfers; // by file name
    bool m_loopbackHttpAllowed = false;
    std::chrono::milliseconds m_paceWindow { std::chrono::seconds(30) };
};

} // namespace mirvo
