// Photographs the cover picker on a real X server (run under Xvfb): the mint preset ringed as the
// note's cover, and a photo search answered by a loopback stand-in of the service with six
// coloured photos. Writes OUT_DIR/cover-picker.png (the picker's part of the screen) and prints the
// number of photo tiles whose picture arrived.
//   mirvo_cover_picker_shot OUT_DIR
#include "core/appstate/UnsplashService.h"
#include "core/i18n/Localization.h"
#include "platform/network/NetworkGet.h"
#include "ui/notepane/CoverPickerView.h"
#include "ui/notepane/PhotoCell.h"
#include "ui/notepane/PhotoSearchPanel.h"

#include "ShotSupport.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdio>

using namespace mirvo;

namespace {

// Paints a vertical gradient and returns it as PNG bytes. Dividing by height - 1 makes t run from
// exactly 0 in row 0 to exactly 1 in row 99, so both given colours appear unmixed at the edges.
QByteArray png(const QColor &top, const QColor &bottom)
{
    QImage image(160, 100, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        const double t = double(y) / (image.height() - 1);
        const QColor c = QColor::fromRgbF(top.redF() + (bottom.redF() - top.redF()) * t,
            top.greenF() + (bottom.greenF() - top.greenF()) * t,
            top.blueF() + (bottom.blueF() - top.blueF()) * t);
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, c);
    }
    return shot::pngBytes(image);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The photo cells fetch their thumbnails as in the window, which installs this transport.
    platform::NetworkGet::install();
    if (argc < 2)
        return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    Localization::setActiveLanguage(QStringLiteral("en"));

    // One colour pair per photo, top and bottom. The names below are read with the same index, so
    // that list must be at least as long as this one.
    const QList<QPair<QColor, QColor>> skies
        = { { "#87a8d0", "#3a5a40" }, { "#f6bd60", "#84a59d" }, { "#264653", "#2a9d8f" },
              { "#e9c46a", "#e76f51" }, { "#cdb4db", "#5e548e" }, { "#a8dadc", "#1d3557" } };
    const QStringList names
        = { "Ann Lee", "Ben Okafor", "Chiara Rossi", "Dara Kim", "Emil Berg", "Fay Wong" };

    QTcpServer server;
    // Without a port given, the system picks a free one; the base address can only be put together
    // after this call.
    server.listen(QHostAddress::LocalHost);
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
    // The server lives on the main thread and answers only while the event loop turns, which
    // happens in the waiting further down. The handlers refer to locals of main, and one signal
    // may stand for several waiting connections, hence the loop.
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [&, socket] {
                const QByteArray head = socket->readAll();
                // The second word of the request line, "/search/photos?..." in "GET
                // /search/photos?... HTTP/1.1"; empty if there is none.
                const QByteArray path = head.split(' ').value(1);
                QByteArray body;
                if (path.startsWith("/search/photos")) {
                    QByteArrayList results;
                    for (int i = 0; i < skies.size(); ++i) {
                        const QByteArray id = "photo" + QByteArray::number(i);
                        // The small picture's address leads back to this server: for i = 3 it ends
                        // in /thumb/3, which the other branch answers when a cell fetches it.
                        results << R"({"id":")" + id + R"(","urls":{"small":")" + base.toUtf8() + "/thumb/"
                                + QByteArray::number(i)
                                + R"(","regular":"x"},"links":{"download_location":"x"},)"
                                + R"("user":{"name":")" + names[i].toUtf8() + R"(","links":{"html":"x"}}})";
                    }
                    body = R"({"results":[)" + results.join(',') + "]}";
                } else if (path.startsWith("/thumb/")) {
                    // "/thumb/" has 7 characters, so "/thumb/4" gives 4 and the fifth colour pair.
                    const int i = path.mid(7).toInt();
                    body = png(skies.value(i).first, skies.value(i).second);
                }
                // Any other path gets a 200 with an empty body and length 0. disconnectFromHost
                // closes only after the written bytes have gone out.
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size())
                    + "\r\nConnection: close\r\n\r\n" + body);
                socket->disconnectFromHost();
            });
        }
    });
    // Has to come before the search runs, so that its request goes to the loopback server.
    UnsplashService::setApiBaseForTesting(base);

    CoverPickerView picker(QStringLiteral("color:mint"), QStringLiteral("key"), [](const CoverChoice &) {});
    picker.setWindowTitle(QStringLiteral("Mirvo"));
    picker.move(80, 60);
    picker.show();
    PhotoSearchPanel *search = picker.photoSearch();
    search->queryField().setText(QStringLiteral("mountains"));
    search->runSearch();
    // Counts afresh on each call, since cells and their pictures appear while the loop turns.
    auto arrived = [&] {
        int n = 0;
        for (const PhotoCell *cell : search->cells())
            n += cell->hasThumbnail() ? 1 : 0;
        return n;
    };
    // Ends once all six pictures are in or the time limit is reached. The screen is photographed
    // either way, so a printed number below 6 means that some tiles had no picture.
    shot::turnUntil([&] { return arrived() >= int(skies.size()); }, 15000);
    shot::settle(600);
    shot::grab(picker, picker.frameGeometry(), out + QStringLiteral("/cover-picker.png"));
    std::printf("%d\n", arrived());
    return 0;
}
