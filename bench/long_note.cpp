// Writes the benchmarks' long note (about 5,000 lines, see BenchNote.h) to a file, so that the
// whole-window benchmarks can open the same note in Mirvo and in the peer editors.
//   long_note PATH
#include "BenchNote.h"

#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: long_note PATH\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    const QByteArray text = mirvo::bench::generatedNote().toUtf8();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size()) {
        std::fprintf(stderr, "long_note: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
