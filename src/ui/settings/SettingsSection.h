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

    // The rows' common parts: a line of widgets without margins; a warning, the orange triangle
    // and a selectable orange text (in small type for a note under other rows); a symbol.
    static QHBoxLayout *line(QWidget *owner, int spacing);
    static QWidget *warningRow(QLabel *&text, bool small, QWidget *parent);
    static QLabel *symbolLabel(const QString &symbol, const QColor &colour, QWidget *parent);
    static QColor warningColour();

private:
    QLabel *m_header = nullptr;
    QVBoxLayout *m_rows = nullptr;
    QLabel *m_footer = nullptr;
};

} // namespace mirvo
