#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace mirvo::test {

// Another program writing one note line by line while the test's writer works on it: "outside 1",
// "outside 2", … each added on its own, in bursts of four with a short rest between. It appends the
// way a logger or a sync client does (open, append, close), or saves the whole note anew the way an
// editor does (write a copy with the line added, rename it over the note).
class OutsideWriter
{
public:
    enum class Style { append, replace };

    OutsideWriter(const QString &note, int lines, Style style = Style::append)
        : m_lines(lines)
    {
        const QString add = style == Style::append
            ? QStringLiteral("echo \"outside $i\" >> \"$0\"")
            : QStringLiteral("{ cat \"$0\"; echo \"outside $i\"; } > \"$0.$$\" && mv \"$0.$$\" \"$0\"");
        m_process.start(QStringLiteral("sh"),
            { QStringLiteral("-c"),
                QStringLiteral("i=1; while [ $i -le %1 ]; do %2; i=$((i+1)); "
                               "if [ $((i % 4)) -eq 0 ]; then sleep 0.002; fi; done")
                    .arg(lines)
                    .arg(add),
                note });
        m_process.waitForStarted();
    }
    ~OutsideWriter()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    OutsideWriter(const OutsideWriter &) = delete;
    OutsideWriter &operator=(const OutsideWriter &) = delete;

    bool writing() { return !m_process.waitForFinished(0) && m_process.state() != QProcess::NotRunning; }
    // Waits for the last line; true when every line was written.
    bool finish()
    {
        m_process.waitForFinished(60000);
        return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }

    // The writer's lines that the note does not hold exactly once.
    QStringList lost(const QString &text) const
    {
        const QStringList lines = text.split(u'\n');
        QStringList missing;
        for (int i = 1; i <= m_lines; ++i) {
            const QString line = QStringLiteral("outside %1").arg(i);
            if (lines.count(line) != 1)
                missing.append(line);
        }
        return missing;
    }

private:
    QProcess m_process;
    int m_lines;
};

} // namespace mirvo::test
