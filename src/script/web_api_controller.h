#pragma once
#include "base/controller_registry.h"
#include "base/json.h"
#include "storage/video_host_source.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class JSRuntimeController;

// The per-source face of a script source, registered under its `instance`.
// Each call becomes a call text on the source's global object.
class WebApiController : public FController
{
    Q_OBJECT
public:
    using Answer = std::function<void(const Json &map)>;

    explicit WebApiController(const VideoHostSourceRealm &source, JSRuntimeController *debugRuntime = nullptr,
                              QObject *parent = nullptr);

    VideoHostSourceRealm source;
    QPointer<JSRuntimeController> debugRuntime;

    JSRuntimeController *runtimeC() const;
    QString manager() const { return source.instance; }

    static QString getParmars(const QString &url = {}, qint64 page = 0, const QString &searchWord = {});
    // Joins the parts of a call text; `trailingBlanks` after the line break.
    QString callText(const char *function, const QString &argumentJson, int trailingBlanks) const;

    void evaluateJSCode(const QString &code, QObject *context, Answer done);

    void getClassList(const QString &url, QObject *context, Answer done);
    void getSubclassList(const QString &url, QObject *context, Answer done);
    void getVideoList(const QString &url, qint64 page, QObject *context, Answer done);
    // filter: the chosen labels, each as {"id", "name"}
    void getSubclassVideoList(const Json &filter, const QString &mainClassId, qint64 page, const QString &subclassId,
                              QObject *context, Answer done);
    void searchVideo(const QString &searchWord, qint64 page, QObject *context, Answer done);
    void getVideoDetail(const QString &url, QObject *context, Answer done);
    void getVideoPlayUrl(const QString &url, QObject *context, Answer done);

    // The text form of an answer map in debug lines: {key: value, ...}
    static QString mapText(const Json &map);

private:
    void emptyAnswer(QObject *context, Answer done);
};
