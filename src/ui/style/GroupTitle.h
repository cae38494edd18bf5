#pragma once

#include <QColor>
#include <QLabel>

namespace mirvo {

// The small upper-case header of sidebar and planning sections. The text is kept as given and
// shown in capitals.
class GroupTitle : public QLabel
{
    Q_OBJECT
public:
    GroupTitle(const QString &text, const QColor &color, QWidget *parent = nullptr);

    const QString &title() const { return m_title; }
    // The font every section header uses, also where a header is painted rather than a widget.
    static QFont font(const QFont &base);

private:
    QString m_title;
};

} // namespace mirvo
