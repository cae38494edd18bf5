#pragma once

#include "../UiRig.h"

#include "recording/library/RecordingItem.h"
#include "support/AacTone.h"
#include "ui/recording/RecordingsLibraryView.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace mirvo::test {

// A vault with one recording of each status, read by a library view:
//   Meeting.m4a beside Meeting.md, whose note has no transcript: pending;
//   Call.m4a beside Call.md, whose transcript's origin line links it: transcribed;
//   Lost.m4a with no note of its name: orphan.
struct LibraryRig : UiRig
{
    static constexpr const char *callNote
        = "# Call\n\n## Transcript\n\n_Recorded 10:00 · 0:01 · "
          "[Listen to recording](Call.m4a)_\n\nHello.\n<!-- /transkript -->\n";

    QString meeting;
    QString call;
    QString lost;

    LibraryRig()
    {
        put("Meeting.md", "# Meeting\n\nAgenda.\n");
        put("Call.md", callNote);
        meeting = tone("Meeting.m4a");
        call = tone("Call.m4a");
        lost = tone("Lost.m4a");
    }

    QString tone(const QString &relative, double seconds = 1.0)
    {
        const QString path = vault + u'/' + relative;
        EXPECT_TRUE(writeAacTone(path, seconds)) << path.toStdString();
        return path;
    }

    // The row of a recording by its file name; -1 when it is not listed.
    static int rowOf(const RecordingsLibraryView &view, const QString &fileName)
    {
        for (int row = 0; row < view.items().size(); ++row) {
            if (QFileInfo(view.items().at(row).url).fileName() == fileName)
                return row;
        }
        return -1;
    }

    static void select(RecordingsLibraryView &view, const QStringList &fileNames)
    {
        QList<int> rows;
        for (const QString &name : fileNames)
            rows.append(rowOf(view, name));
        view.select(rows);
    }

    static QString trashFolder()
    {
        return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash/files");
    }
};

} // namespace mirvo::test
