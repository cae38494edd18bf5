#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace mirvo {

// One section of a settings form: a small header, the rows on a rounded ground, and a footer
// that explains them.
class SettingsSection : public QWidget
{
    Q_OBJECT
public:
    SettingsSection(const QString &header, const QString &footer, QWidget *parent = nullptr);

    // Where the rows go, one under the other.
    QVBoxLayout *rows() const { return m_rows; }
    QLabel *headerLabel() const { return m_header; }
    QLabel *footerLabel() const { return m_footer; }

    // A line of widgets without margins, the rows' common frame (SettingsForm builds the rows).
    static QHBoxLayout *line(QWidget *owner, int spacing);

private:
    QLabel *m_header = nullptr;
    QVBoxLayout *m_rows = nullptr;
    QLabel *m_footer = nullptr;
};

} // namespace mirvo
