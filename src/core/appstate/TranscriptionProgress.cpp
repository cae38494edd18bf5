#include "core/appstate/TranscriptionProgress.h"

namespace mirvo {

TranscriptionProgress::TranscriptionProgress(QObject *parent)
    : QObject(parent)
{ }

void TranscriptionProgress::setJob(const std::optional<Job> &job)
{
    if (m_job == job)
        return;
    m_job = job;
    emit jobChanged();
}

} // namespace mirvo
