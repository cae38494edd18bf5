#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

#include <mutex>

namespace mirvo {

// One string per distinct name (a tag, a link target) among the notes one build reads, shared by
// every note that names it. Tags and link targets repeat across a vault; a string of their own in
// each note costs an allocation and its header every time. Safe to use from the reading threads.
class SharedNames
{
public:
    // The name as a string shared with every earlier call for the same characters. `sign`, when
    // not null, is put before the name ("#" and "tag" give "#tag").
    QString of(QStringView name, QChar sign = QChar());

private:
    std::mutex m_mutex;
    // The keys view the characters of their own values, which never move while the value lives.
    QHash<QStringView, QString> m_names;
    QString m_scratch;
};

} // namespace mirvo
