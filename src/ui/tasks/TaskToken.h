#pragma once

#include <QMimeData>
#include <QString>

namespace mirvo {

// Whether dropped text is a task dragged from a task list or a board: only such text is taken by
// the planning views' drop targets; what the token names is checked where it is used.
inline bool isTaskToken(const QString &text)
{
    return text.startsWith(QLatin1String("quorvel-task"));
}

inline bool carriesTaskToken(const QMimeData *data)
{
    return data && data->hasText() && isTaskToken(data->text());
}

} // namespace mirvo
