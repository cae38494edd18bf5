#pragma once

#include <QLabel>

namespace mirvo {

// A file-system path in small monospaced type in a faint colour, wrapped (at the slashes) over at
// most a few lines; a path that needs more loses its middle, so that both the start and the file
// name stay readable. The whole path is the tooltip.
class PathLabel : public QLabel
{
    Q_OBJECT
public:
    PathLabel(const QString &path, int maxLines, QWidget *parent = nullptr);

    QString path() const { return m_path; }
    void setPath(const QString &path);
    int maxLines() const { return m_maxLines; }

    // The text shown at `width`: the whole path when it fits on the lines, else its start and end
    // around "…", as much of both as fits.
    QString fittedText(int width) const;

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    bool fits(const QString &text, int width) const;
    void refit();

    QString m_path;
    int m_maxLines;
};

} // namespace mirvo
