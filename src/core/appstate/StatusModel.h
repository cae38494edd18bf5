#pragma once

#include <QObject>
#include <QString>

namespace mirvo {

// The one-line status text through which every operation of the state reports its outcome. A new
// text replaces the old one at once and stays until the next.
class StatusModel : public QObject
{
    Q_OBJECT
public:
    explicit StatusModel(QObject *parent = nullptr);

    const QString &text() const { return m_text; }
    void setText(const QString &text);

signals:
    // Every assignment notifies, also one with the same text: the same outcome twice is news too.
    void textChanged(const QString &text);

private:
    QString m_text;
};

} // namespace mirvo
