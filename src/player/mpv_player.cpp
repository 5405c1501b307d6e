/*
 * Wraps one libmpv handle. The constructor configures and initializes it, shares it through an
 * MpvCore, observes a fixed property list and installs a wakeup callback. The engine calls wakeup
 * from its own thread, and wakeup posts at most one queued drain to this object's thread. drain
 * empties the event queue and turns property changes, filtered log lines, load, restart, end and
 * shutdown into Qt signals. Setters, commands and getters return an uninitialized error, nothing
 * or the fallback when there is no core, which is the case after a failed construction or after
 * dispose.
 */
#include "player/mpv_player.h"
#include "player/player_log.h"

#include <QMetaObject>
#include <mpv/client.h>

// Runs when the last shared owner lets go, so the engine is destroyed only after the renderer has
// also dropped its copy.
MpvCore::~MpvCore()
{
    if (m_handle)
        mpv_terminate_destroy(m_handle);
}

namespace {
struct Observed
{
    const char *name;
    mpv_format format;
};
// Everything the adapter mirrors.
constexpr Observed kObserved[] = {
    {"time-pos", MPV_FORMAT_DOUBLE},          {"duration", MPV_FORMAT_DOUBLE},
    {"demuxer-cache-time", MPV_FORMAT_DOUBLE}, {"pause", MPV_FORMAT_FLAG},
    {"idle-active", MPV_FORMAT_FLAG},          {"paused-for-cache", MPV_FORMAT_FLAG},
    {"eof-reached", MPV_FORMAT_FLAG},          {"width", MPV_FORMAT_INT64},
    {"height", MPV_FORMAT_INT64},              {"volume", MPV_FORMAT_DOUBLE},
};

// With hardware decoding on, the engine tries each decoder interface and falls
// back to software by itself; the lines of a failed try are no stream failure.
bool isDecoderProbe(const QString &prefix, const QString &text)
{
    static const QLatin1String kProbes[] = {QLatin1String("vaapi"), QLatin1String("vdpau"), QLatin1String("cuda"),
                                            QLatin1String("vulkan"), QLatin1String("drm")};
    for (const QLatin1String &p : kProbes) {
        if (prefix == p)
            return true;
    }
    // For example, prefix vaapi is a probe whatever the text; an ffmpeg-prefixed line is one only
    // if its text begins with AVHWDeviceContext:; and an ffmpeg line about a failed open is not a
    // probe.
    return prefix.startsWith(QLatin1String("ffmpeg")) && text.startsWith(QLatin1String("AVHWDeviceContext:"));
}
} // namespace

MpvPlayer::MpvPlayer(const Options &options, QObject *parent)
    : QObject(parent), m_options(options)
{
    // If creation or initialization fails, m_core stays empty, isValid() reports false and every
    // later call takes its no-core branch.
    mpv_handle *h = mpv_create();
    if (!h) {
        qCWarning(lcPlayer) << "mpv_create failed";
        return;
    }
    // Addresses come from outside: no user configuration, scripts or ytdl hook.
    mpv_set_option_string(h, "config", "no");
    mpv_set_option_string(h, "load-scripts", "no");
    mpv_set_option_string(h, "ytdl", "no");
    mpv_set_option_string(h, "osc", "no");
    mpv_set_option_string(h, "input-default-bindings", "no");
    mpv_set_option_string(h, "input-vo-keyboard", "no");
    mpv_set_option_string(h, "terminal", "no");
    mpv_set_option_string(h, "idle", "yes");
    // keep-open leaves the file loaded and paused at its end instead of unloading it.
    mpv_set_option_string(h, "keep-open", "yes");
    mpv_set_option_string(h, "hwdec", options.hardwareDecoding ? "auto-safe" : "no");
    if (options.headless) {
        mpv_set_option_string(h, "vo", "null");
        mpv_set_option_string(h, "ao", "null");
    } else {
        // The libmpv output draws only through a render context, which MpvRenderer creates on the
        // render thread.
        mpv_set_option_string(h, "vo", "libmpv");
    }
    const int rc = mpv_initialize(h);
    if (rc < 0) {
        qCWarning(lcPlayer) << "mpv_initialize failed:" << mpv_error_string(rc);
        mpv_terminate_destroy(h);
        return;
    }
    m_core = std::make_shared<MpvCore>(h);
    // the network layer reports HTTP failures as warnings
    mpv_request_log_messages(h, "warn");
    // Observe ids start at 1 and follow kObserved's order; drain never reads them, because it
    // dispatches on the property name.
    quint64 id = 1;
    for (const auto &o : kObserved)
        mpv_observe_property(h, id++, o.name, o.format);
    // The callback gets this raw pointer, so dispose must clear it before the object goes; the
    // destructor calls dispose for that reason.
    mpv_set_wakeup_callback(h, &MpvPlayer::wakeup, this);
}

MpvPlayer::~MpvPlayer() { dispose(); }

void MpvPlayer::dispose()
{
    if (!m_core)
        return;
    // after this returns the engine no longer calls back into this object
    mpv_set_wakeup_callback(m_core->handle(), nullptr, nullptr);
    // Unloads the current file before this object drops its share of the core.
    mpv_command_string(m_core->handle(), "stop");
    m_core.reset();
}

void MpvPlayer::wakeup(void *self)
{
    auto *p = static_cast<MpvPlayer *>(self);
    // exchange(true) returns the previous flag, so only the first wakeup after a drain posts a
    // call. For example, three wakeups in a row queue a single drain.
    if (!p->m_pending.exchange(true))
        QMetaObject::invokeMethod(p, &MpvPlayer::drain, Qt::QueuedConnection);
}

void MpvPlayer::drain()
{
    // Cleared before the queue is read, so a wakeup that lands during the loop queues another
    // drain instead of being lost.
    m_pending = false;
    // Rechecked on every pass, so a slot that calls dispose while a signal is being emitted ends
    // the loop.
    while (m_core) {
        // A timeout of 0 polls without blocking; MPV_EVENT_NONE means the queue is empty.
        mpv_event *e = mpv_wait_event(m_core->handle(), 0);
        if (!e || e->event_id == MPV_EVENT_NONE)
            break;
        switch (e->event_id) {
        case MPV_EVENT_PROPERTY_CHANGE: {
            auto *prop = static_cast<mpv_event_property *>(e->data);
            const QString name = QString::fromUtf8(prop->name);
            QVariant value;
            // Any other format, such as none for a property that is unavailable, is emitted as an
            // invalid QVariant.
            if (prop->format == MPV_FORMAT_DOUBLE)
                value = *static_cast<double *>(prop->data);
            else if (prop->format == MPV_FORMAT_FLAG)
                value = bool(*static_cast<int *>(prop->data));
            else if (prop->format == MPV_FORMAT_INT64)
                value = qint64(*static_cast<int64_t *>(prop->data));
            Q_EMIT propertyChanged(name, value);
            break;
        }
        case MPV_EVENT_LOG_MESSAGE: {
            auto *msg = static_cast<mpv_event_log_message *>(e->data);
            const QString prefix = QString::fromUtf8(msg->prefix);
            const QString text = QString::fromUtf8(msg->text).trimmed();
            // Lower log levels are more severe, so this keeps error and fatal lines, plus any
            // ffmpeg-prefixed line whose text contains "error" in any case, even when that line is
            // only a warning.
            const bool error = msg->log_level <= MPV_LOG_LEVEL_ERROR
                || (prefix.startsWith(QLatin1String("ffmpeg")) && text.contains(QLatin1String("error"), Qt::CaseInsensitive));
            if (error && !isDecoderProbe(prefix, text))
                Q_EMIT logMessage(prefix, QString::fromUtf8(msg->level), text);
            break;
        }
        case MPV_EVENT_FILE_LOADED:
            Q_EMIT fileLoaded();
            break;
        case MPV_EVENT_PLAYBACK_RESTART:
            Q_EMIT playbackRestarted();
            break;
        case MPV_EVENT_END_FILE: {
            auto *end = static_cast<mpv_event_end_file *>(e->data);
            Q_EMIT endFile(int(end->reason), end->error);
            break;
        }
        case MPV_EVENT_SHUTDOWN:
            Q_EMIT shutdown();
            // Returns rather than breaks, so no event is read after shutdown.
            return;
        default:
            break;
        }
    }
}

int MpvPlayer::setPropertyString(const QString &name, const QString &value)
{
    if (!m_core)
        return MPV_ERROR_UNINITIALIZED;
    return mpv_set_property_string(handle(), name.toUtf8().constData(), value.toUtf8().constData());
}

int MpvPlayer::setPropertyFlag(const QString &name, bool value)
{
    if (!m_core)
        return MPV_ERROR_UNINITIALIZED;
    int flag = value ? 1 : 0;
    return mpv_set_property(handle(), name.toUtf8().constData(), MPV_FORMAT_FLAG, &flag);
}

int MpvPlayer::setPropertyDouble(const QString &name, double value)
{
    if (!m_core)
        return MPV_ERROR_UNINITIALIZED;
    return mpv_set_property(handle(), name.toUtf8().constData(), MPV_FORMAT_DOUBLE, &value);
}

int MpvPlayer::setPropertyStringList(const QString &name, const QStringList &values)
{
    if (!m_core)
        return MPV_ERROR_UNINITIALIZED;
    // The UTF-8 buffers are kept in this list so the char pointers stored in the nodes stay valid
    // until mpv_set_property returns; for example ["a", "b"] becomes an array node of two strings.
    QList<QByteArray> utf8;
    for (const QString &v : values)
        utf8.append(v.toUtf8());
    std::vector<mpv_node> nodes(utf8.size());
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        nodes[i].format = MPV_FORMAT_STRING;
        nodes[i].u.string = utf8[i].data();
    }
    mpv_node_list list;
    list.num = int(nodes.size());
    list.values = nodes.data();
    list.keys = nullptr;
    mpv_node root;
    root.format = MPV_FORMAT_NODE_ARRAY;
    root.u.list = &list;
    return mpv_set_property(handle(), name.toUtf8().constData(), MPV_FORMAT_NODE, &root);
}

namespace {
// A command's words as the null-ended UTF-8 array the engine takes.
class CommandWords
{
public:
    // m_argv points into m_utf8's buffers, so the pointers stay valid only while this object
    // lives.
    explicit CommandWords(const QStringList &args)
    {
        for (const QString &a : args)
            m_utf8.append(a.toUtf8());
        for (const QByteArray &a : std::as_const(m_utf8))
            m_argv.push_back(a.constData());
        m_argv.push_back(nullptr);
    }
    const char **data() { return m_argv.data(); }

private:
    QList<QByteArray> m_utf8;
    std::vector<const char *> m_argv;
};
} // namespace

int MpvPlayer::command(const QStringList &args)
{
    if (!m_core)
        return MPV_ERROR_UNINITIALIZED;
    CommandWords words(args);
    return mpv_command(handle(), words.data());
}

void MpvPlayer::commandAsync(const QStringList &args)
{
    if (!m_core)
        return;
    CommandWords words(args);
    // Reply id 0; the completion arrives as a command-reply event, which drain ignores through its
    // default case.
    mpv_command_async(handle(), 0, words.data());
}

double MpvPlayer::propertyDouble(const QString &name, double fallback) const
{
    double v = fallback;
    // Returns the fallback on any failure, including a property that exists but has no value yet.
    if (!m_core || mpv_get_property(handle(), name.toUtf8().constData(), MPV_FORMAT_DOUBLE, &v) < 0)
        return fallback;
    return v;
}

qint64 MpvPlayer::propertyInt(const QString &name, qint64 fallback) const
{
    int64_t v = fallback;
    if (!m_core || mpv_get_property(handle(), name.toUtf8().constData(), MPV_FORMAT_INT64, &v) < 0)
        return fallback;
    return v;
}

QString MpvPlayer::propertyString(const QString &name) const
{
    if (!m_core)
        return {};
    char *s = mpv_get_property_string(handle(), name.toUtf8().constData());
    if (!s)
        return {};
    QString out = QString::fromUtf8(s);
    mpv_free(s);
    return out;
}

QString MpvPlayer::errorText(int code) { return QString::fromUtf8(mpv_error_string(code)); }
