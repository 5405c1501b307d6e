/*
 * Places the image cache in an images folder under the platform cache location, measures and
 * empties that folder, and formats byte counts; the factory gives each QML network manager a disk
 * cache in that folder.
 */
#include "storage/image_cache.h"

#include <QDir>
#include <QDirIterator>
#include <QNetworkDiskCache>
#include <QStandardPaths>

namespace ImageCache {
QString directory()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/images");
}

qint64 sizeOnDisk()
{
    qint64 total = 0;
    QDirIterator it(directory(), QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

bool clear()
{
    QDir dir(directory());
    if (!dir.exists())
        return true;
    bool ok = true;
    for (const QFileInfo &entry : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        // Real directories are deleted with their contents; files and symbolic links, including
        // links to directories, are removed as single entries, so no link is followed. Placing ok
        // last keeps removing entries after a failure.
        if (entry.isDir() && !entry.isSymLink())
            ok = QDir(entry.absoluteFilePath()).removeRecursively() && ok;
        else
            ok = QFile::remove(entry.absoluteFilePath()) && ok;
    }
    // Success also needs the recount to find zero bytes left.
    return ok && sizeOnDisk() == 0;
}

QString formatSize(qint64 bytes)
{
    // Divides by 1024 twice and keeps one decimal: 1572864 bytes gives 1.5 MB.
    return QString::number(double(bytes) / 1024.0 / 1024.0, 'f', 1) + QStringLiteral(" MB");
}
} // namespace ImageCache

QNetworkAccessManager *ImageCacheNetworkFactory::create(QObject *parent)
{
    auto *manager = new QNetworkAccessManager(parent);
    // Parented to the manager, so it is deleted along with the manager.
    auto *cache = new QNetworkDiskCache(manager);
    cache->setCacheDirectory(ImageCache::directory());
    manager->setCache(cache);
    return manager;
}
