/*
 * Draws QR codes for QML image URLs. requestImage parses the colours and text out of the id,
 * render scales the code onto a square image with a two-module quiet zone, and modules asks
 * libqrencode for the dark and light cells.
 */
#include "base/qr_image_provider.h"

#include <QPainter>
#include <QUrl>
#include <qrencode.h>

namespace {
constexpr int kQuietModules = 2;
}

QrImageProvider::QrImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QVector<QVector<bool>> QrImageProvider::modules(const QByteArray &text)
{
    QVector<QVector<bool>> out;
    // Version 0 lets the library pick the smallest version that fits, at error-correction level M.
    QRcode *code = QRcode_encodeData(int(text.size()), reinterpret_cast<const unsigned char *>(text.constData()), 0,
                                     QR_ECLEVEL_M);
    if (!code)
        return out;
    const int w = code->width;
    out.resize(w);
    for (int y = 0; y < w; ++y) {
        out[y].resize(w);
        for (int x = 0; x < w; ++x)
            out[y][x] = code->data[y * w + x] & 1;
    }
    QRcode_free(code);
    return out;
}

QImage QrImageProvider::render(const QByteArray &text, const QColor &foreground, const QColor &background,
                               int sidePixels)
{
    const auto m = modules(text);
    const int side = std::max(sidePixels, 1);
    QImage img(side, side, QImage::Format_ARGB32);
    img.fill(background);
    if (m.isEmpty())
        return img;
    // Example: a 25-module code on 200 pixels gives count 29 and a cell of about 6.9 pixels, so
    // module 0 starts near pixel 13.8.
    const int count = int(m.size()) + 2 * kQuietModules;
    const double cell = double(side) / count;
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(foreground);
    for (int y = 0; y < m.size(); ++y) {
        for (int x = 0; x < m.size(); ++x) {
            if (!m[y][x])
                continue;
            const double left = (x + kQuietModules) * cell;
            const double top = (y + kQuietModules) * cell;
            // whole pixels, so neighbouring modules leave no seams
            const int l = int(std::floor(left)), t = int(std::floor(top));
            // Taking the floor of the start and the ceiling of the end lets neighbours overlap by
            // up to a pixel; the module starting near 13.8 covers pixels 13 to 21.
            p.drawRect(l, t, int(std::ceil(left + cell)) - l, int(std::ceil(top + cell)) - t);
        }
    }
    return img;
}

QImage QrImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const int a = id.indexOf(QLatin1Char('/'));
    const int b = a < 0 ? -1 : id.indexOf(QLatin1Char('/'), a + 1);
    QColor fg = Qt::black, bg = Qt::white;
    QString text = id;
    // Colours need two slashes: the id ff0000/ffffff/a%20b gives red on white with the text "a b".
    // With fewer slashes the whole id is the text, drawn black on white.
    if (b > 0) {
        fg = QColor(QLatin1Char('#') + id.left(a));
        bg = QColor(QLatin1Char('#') + id.mid(a + 1, b - a - 1));
        text = id.mid(b + 1);
    }
    if (!fg.isValid())
        fg = Qt::black;
    if (!bg.isValid())
        bg = Qt::white;
    const QByteArray data = QUrl::fromPercentEncoding(text.toUtf8()).toUtf8();
    // The larger requested dimension sets the side; an invalid or non-positive size gives 200.
    const int side = requestedSize.isValid() ? std::max(requestedSize.width(), requestedSize.height()) : 200;
    QImage img = render(data, fg, bg, side > 0 ? side : 200);
    if (size)
        *size = img.size();
    return img;
}
