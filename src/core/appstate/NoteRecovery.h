#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace mirvo {

// Text of the open note that could not be saved when the program quit. It is kept in a folder
// beside the configuration, readable only by the user, and reported once at the next start; the
// text itself stays there until the user removes it.
class NoteRecovery
{
public:
    struct Kept
    {
        QString note; // where the text belonged
        QString file; // where it is now
    };

    explicit NoteRecovery(QString folder);
    // "recovery" beside the configuration file.
    static QString defaultFolder();
    const QString &folder() const { return m_folder; }

    // Keeps the note's text; the file it went to, or the error's description.
    struct Outcome
    {
        std::optional<QString> file;
        std::optional<QString> error;
    };
    Outcome keep(const QString &note, const QString &text, const QDateTime &now) const;
    // The texts kept at earlier quits that were not reported yet; they count as reported after this.
    QList<Kept> takeUnreported() const;

private:
    QString m_folder;
};

} // namespace mirvo
