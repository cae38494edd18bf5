/*
 * Replaces the text before signalling, so listeners reading text() see the new one.
 */
#include "core/appstate/StatusModel.h"

namespace mirvo {

StatusModel::StatusModel(QObject *parent)
    : QObject(parent)
{ }

void StatusModel::setText(const QString &text)
{
    m_text = text;
    emit textChanged(m_text);
}

} // namespace mirvo
