#pragma once
#include <QNetworkAccessManager>
#include <QQmlNetworkAccessManagerFactory>
#include <QString>

// The disk cache behind every network image of the QML engine.
namespace ImageCache {
QString directory();
// Bytes of all files in the cache folder.
qint64 sizeOnDisk();
// Removes every cached file; true when the folder is empty afterwards.
bool clear();
// "12.3 MB"
QString formatSize(qint64 bytes);
} // namespace ImageCache

// Gives each engine thread its own manager, all sharing one cache folder.
class ImageCacheNetworkFactory : public QQmlNetworkAccessManagerFactory
{
public:
    QNetworkAccessManager *create(QObject *parent) override;
};
