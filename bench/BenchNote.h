/*
 * Builds one fixed Markdown text from counters alone, so each call returns the same note and runs
 * stay comparable; a running line estimate decides where the repeated blocks stop and the
 * transcript begins.
 */
#pragma once

#include <QString>

namespace mirvo::bench {

// About 5,000 lines: headings, prose with inline markup, tasks with chips, tables, callouts,
// code, and a long transcript section at the end.
inline QString generatedNote()
{
    QString s = QStringLiteral("---\nemoji: 📝\naufgaben: ja\n---\nProject journal\n\n");
    int line = 6;
    // From 6 in steps of 22, the estimate passes 4000 after 182 blocks and stands at 4010, which
    // leaves 990 transcript lines.
    for (int block = 0; line < 4000; ++block) {
        s += QStringLiteral("## Section %1\n").arg(block);
        s += QStringLiteral("Some **bold** and *italic* text with `code`, a [[Note %1|alias]] and "
                            "[a link](https://example.org/%1).\n")
                 .arg(block);
        // Tasks 0, 3 and 6 are ticked, and days run from 10 to 17. The caret benchmark searches
        // for "Task 4 >" and needs another task below it.
        for (int t = 0; t < 8; ++t)
            s += QStringLiteral("- [%1] Task %2 >2026-12-%3 09:00-10:30 !hoch\n")
                     .arg(QChar(t % 3 == 0 ? u'x' : u' '))
                     .arg(t)
                     .arg(10 + t % 15);
        s += QStringLiteral("| Name | Value |\n|---|---|\n| a | 1 |\n| b | 2 |\n");
        s += QStringLiteral("> [!tip] Hint\n> keep going\n");
        s += QStringLiteral("```\ncode line\n```\n");
        s += QStringLiteral("<span style=\"color:#FF3B30\">red</span> ==marked== ~~gone~~\n\n");
        line += 22;
    }
    s += QStringLiteral("## Transkript\n");
    for (; line < 5000; ++line)
        s += QStringLiteral("Speaker %1: and then we talked about the plan for the week\n").arg(line % 3);
    s += QStringLiteral("Speaker 1: end <!-- /transkript -->\n");
    return s;
}

} // namespace mirvo::bench
