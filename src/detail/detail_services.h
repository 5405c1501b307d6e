#pragma once
// What the detail page asks of features that live in folders above it
// (favourites, history, downloads, casting, the cloud drive). The application
// fills these at start-up; while one is empty its button does nothing.
#include "catalogue/catalogue_records.h"
#include "player/play_url_model.h"
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

struct SingleVideoModel;

struct DetailServices
{
    // favourites
    std::function<bool(const VideoDetailModel &)> isFavorite;
    std::function<void(const VideoDetailModel &)> addOrRemoveFavorite;
    // history
    std::function<void(const VideoDetailModel &)> addHistory;
    // downloads: the finished name of an episode url ("" while loading), or nothing
    std::function<std::optional<QString>(const QString &url)> downloadState;
    std::function<void(const SingleVideoModel &)> addDownload;
    std::function<void()> openDownloadPage;
    // casting: shows the sheet for the model and calls done when it closes
    std::function<void(const PlayUrlModel &, QObject *context, std::function<void()> done)> cast;
    // cloud drive: the files of a share link (each a map with at least "name")
    std::function<void(const QString &link, QObject *context, std::function<void(QList<QVariantMap>)> done)> cloudFiles;
    std::function<QStringList()> cloudPlayForms;
    std::function<void(const QString &lineName, const QVariantMap &item, QObject *context,
                       std::function<void(QString)> done)>
        cloudPlayUrl;
    std::function<QString()> cloudCookie;

    static DetailServices &current();
};
