#pragma once
#include <QColor>
#include <QImage>
#include <QQuickImageProvider>
#include <QString>

// QR codes for QML: image://qr/<foreground rrggbb>/<background rrggbb>/<percent-encoded text>
class QrImageProvider : public QQuickImageProvider
{
public:
    QrImageProvider();
    static QString providerId() { return QStringLiteral("qr"); }
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    // The code's modules (true = dark), row by row; empty when the text cannot be encoded.
    static QVector<QVector<bool>> modules(const QByteArray &text);
    // One module per `scale` pixels plus a quiet zone of two modules.
    static QImage render(const QByteArray &text, const QColor &foreground, const QColor &background, int sidePixels);
};
