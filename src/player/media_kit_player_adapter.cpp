/*
 * Connects a video controller's playback engine to the properties and signals the player UI uses.
 * It translates engine property reports into position, duration, buffering, playing, seeking and
 * completion state, and opens media from a downloaded file, the ad-filter proxy or the original
 * address. A load is held as pending until the controller's render context is ready. Once media is
 * open, the adapter resumes from a saved position, saves progress, skips configured sections and
 * turns engine log messages into toasts. The constructor subscribes to engine signals and queues
 * setUp; release, called from the destructor, drops every subscription and disposes the engine.
 */
#include "player/media_kit_player_adapter.h"
#include "base/navigation.h"
#include "base/settings_seam.h"
#include "player/mpv_player.h"
#include "player/player_environment.h"
#include "player/player_log.h"
#include "player/screen_brightness.h"
#include "player/video_controller.h"

#include <QRegularExpression>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <mpv/client.h>

namespace {
const QString kFullScreenPage = QStringLiteral("qrc:/qt/qml/Vorna/Player/PlayerFullScreenPage.qml");
// The same text as LocalServe::marker; its presence in an engine message identifies a failure of a
// proxied address.
const QString kProxyMarker = QStringLiteral("vornaVideoApp");

// Query strings of stream addresses often carry access keys; keep them out of the log.
QString withoutQueries(QString text)
{
    static const QRegularExpression query(QStringLiteral("(\\w+://[^\\s?#]+)[?#]\\S*"));
    return text.replace(query, QStringLiteral("\\1?…"));
}

PlayerEnvironment *env() { return PlayerEnvironment::current(); }
} // namespace

MediaKitPlayerAdapter::MediaKitPlayerAdapter(VideoController *videoController, QObject *liveController,
                                             QObject *detailController, QObject *parent)
    : QObject(parent), m_videoController(videoController), m_live(liveController), m_detail(detailController)
{
    // Ticks once a second while waiting for playback to begin before jumping to a saved position.
    m_resumeTimer = new QTimer(this);
    m_resumeTimer->setInterval(1000);
    // Queued, so setUp runs from the event loop after construction, and its change signals reach
    // connections made after the constructor returns.
    QMetaObject::invokeMethod(this, &MediaKitPlayerAdapter::setUp, Qt::QueuedConnection);
    if (m_videoController)
        connect(m_videoController, &VideoController::renderReadyChanged, this, &MediaKitPlayerAdapter::flushPendingOpen);
    // the engine's observations are needed before the set-up runs
    if (MpvPlayer *p = engine()) {
        m_subscriptions << connect(p, &MpvPlayer::propertyChanged, this, &MediaKitPlayerAdapter::onProperty);
        // A playback restart clears buffering and completes any seek in progress.
        m_subscriptions << connect(p, &MpvPlayer::playbackRestarted, this, [this] { onBufferingReport(false, true); });
        // Position reports are ignored until the engine confirms the new file loaded.
        m_subscriptions << connect(p, &MpvPlayer::fileLoaded, this, [this] { m_awaitingLoad = false; });
        m_subscriptions << connect(p, &MpvPlayer::logMessage, this,
                                   [this](const QString &prefix, const QString &, const QString &text) {
                                       onEngineError(QStringLiteral("[%1] %2").arg(prefix, text));
                                   });
    }
}

MediaKitPlayerAdapter::~MediaKitPlayerAdapter() { release(); }

MpvPlayer *MediaKitPlayerAdapter::engine() const
{
    return m_videoController ? m_videoController->player() : nullptr;
}

// Applies the engine options in order and stops at the first the engine rejects, after showing its
// error.
void MediaKitPlayerAdapter::setUp()
{
    if (m_released)
        return;
    MpvPlayer *p = engine();
    if (p && p->isValid()) {
        static const std::pair<const char *, const char *> kProps[] = {
            {"af", "scaletempo2=max-speed=8"},
            {"stream-buffer-size", "40MiB"},
            {"network-timeout", "30"},
            {"demuxer-lavf-probesize", "2147483647"},
            {"demuxer-lavf-analyzeduration", "500"},
            {"vd-lavc-show-all", "yes"},
        };
        for (const auto &[name, value] : kProps) {
            const int rc = p->setPropertyString(QString::fromLatin1(name), QString::fromLatin1(value));
            if (rc < 0) {
                env()->showToast(MpvPlayer::errorText(rc), std::nullopt, false);
                break;
            }
        }
        // The engine's volume defaults to 100 if it cannot be read.
        m_volume = p->propertyDouble(QStringLiteral("volume"), 100);
        Q_EMIT volumeChanged();
    }
    auto *screen = ScreenBrightness::instance();
    m_brightness = screen->value();
    Q_EMIT brightnessChanged();
    m_subscriptions << connect(screen, &ScreenBrightness::valueChanged, this, [this, screen] {
        m_brightness = screen->value();
        Q_EMIT brightnessChanged();
    });
}

// --- play --------------------------------------------------------------------

void MediaKitPlayerAdapter::play(const PlayUrlModel &model)
{
    // Asking for the media already playing toggles pause instead of reloading. Any other request
    // stops the current media before opening the new one.
    if (m_released)
        return;
    // The proxy decision is made here, from the setting as it is now; the
    // caller's model (a cached object) is never changed.
    m_sections = env()->sections(model.vodName);
    const auto headers = model.headerFields();
    watchWindow();

    if (!model.localPath.isEmpty()) {
        if (m_model && m_model->localPath == model.localPath) {
            playOrPause();
            return;
        }
        stop();
        // Set after stop(), which clears it. It stays set until readVideoPosition has decided
        // whether a resume is pending, so early reports do not overwrite the saved position.
        m_suppressSave = true;
        open(model.localPath, {});
    } else if (!model.url.isEmpty()) {
        if (m_model && m_model->url == model.url) {
            playOrPause();
            return;
        }
        stop();
        QString local;
        // A finished download of the same address takes priority over the network and over the
        // proxy.
        if (auto *lookup = FinishedDownloadLookup::current())
            local = lookup->getLocalVideoPathByUrl(model.url);
        m_suppressSave = true;
        if (!local.isEmpty()) {
            open(local, {});
        } else if (!model.canFilterAd) {
            open(model.url, headers);
        } else if (env()->isFilterAd() && !model.isLive) {
            QString u = env()->filterAdUrl(model.url);
            if (u.isEmpty())
                u = model.url;
            if (u == model.url)
                env()->showToast(tr("广告过滤开启失败～"), std::nullopt, true);
            open(u, headers);
        } else {
            open(model.url, headers);
        }
    } else {
        // A model with neither path nor address only unpauses whatever the engine holds.
        stop();
        m_suppressSave = true;
        if (MpvPlayer *p = engine())
            p->setPropertyFlag(QStringLiteral("pause"), false);
    }
    // The model is stored after open, so a reply to an earlier load that arrives now is still
    // screened out by m_awaitingLoad.
    m_model = model;
    Q_EMIT playUrlModelChanged();
    readVideoPosition();
}

void MediaKitPlayerAdapter::open(const QString &target, const QList<QPair<QString, QString>> &headers)
{
    // Only the latest request is kept; opening again before the render context is ready replaces
    // the earlier target.
    m_pending = PendingOpen{target, headers};
    m_awaitingLoad = true;
    flushPendingOpen();
}

// Runs after each open and whenever the controller's render readiness changes, and does nothing
// until both a pending target and a ready controller exist.
void MediaKitPlayerAdapter::flushPendingOpen()
{
    MpvPlayer *p = engine();
    // a load before the render context exists would lose the picture
    if (!m_pending || !p || !m_videoController || !m_videoController->renderReady())
        return;
    const PendingOpen o = *m_pending;
    m_pending.reset();
    QStringList fields;
    for (const auto &[name, value] : o.headers)
        fields << name + QStringLiteral(": ") + value;
    // Headers are set as "Name: value" lines before loadfile, so the new file is requested with
    // them; an empty list clears the previous file's headers.
    p->setPropertyStringList(QStringLiteral("http-header-fields"), fields);
    p->setPropertyFlag(QStringLiteral("pause"), false);
    const int rc = p->command({QStringLiteral("loadfile"), o.target, QStringLiteral("replace")});
    if (rc < 0)
        qCWarning(lcPlayer) << "loadfile refused:" << MpvPlayer::errorText(rc);
}

void MediaKitPlayerAdapter::stop()
{
    // playUrlModelChanged is emitted only if a model was actually cleared.
    const bool had = m_model.has_value();
    m_model.reset();
    m_pending.reset();
    m_suppressSave = false;
    m_lastPosition = 0;
    m_lastSavedSecond = -1;
    m_resumeTimer->stop();
    setSeeking(false);
    if (had)
        Q_EMIT playUrlModelChanged();
    if (MpvPlayer *p = engine())
        p->command({QStringLiteral("stop")});
}

void MediaKitPlayerAdapter::playOrPause()
{
    if (MpvPlayer *p = engine())
        p->command({QStringLiteral("cycle"), QStringLiteral("pause")});
}

void MediaKitPlayerAdapter::pause()
{
    if (MpvPlayer *p = engine())
        p->setPropertyFlag(QStringLiteral("pause"), true);
}

// --- resume and save ---------------------------------------------------------

void MediaKitPlayerAdapter::readVideoPosition()
{
    // The old timeout handler is disconnected so only the newest media's saved position can be
    // applied.
    m_resumeTimer->stop();
    disconnect(m_resumeTimer, nullptr, this, nullptr);
    if (!m_model)
        return;
    // Local files (no address) never resume and save normally at once.
    if (m_model->url.isEmpty()) {
        m_suppressSave = false;
        return;
    }
    const int s = m_model->progressKey.isEmpty() ? 0 : env()->savedSeconds(m_model->progressKey).value_or(0);
    if (s <= 0) {
        m_suppressSave = false;
        return;
    }
    // The jump waits until the engine is playing and reports a positive position, then fires once
    // and re-enables saving.
    connect(m_resumeTimer, &QTimer::timeout, this, [this, s] {
        if (!m_playing || m_position <= 0)
            return;
        env()->showToast(tr("即将跳转到上次播放位置..."), std::nullopt, true);
        seek(s);
        m_suppressSave = false;
        m_resumeTimer->stop();
    });
    m_resumeTimer->start();
}

// Skips saving while a resume is pending, for live streams, without a progress key, and within the
// last 180 seconds.
void MediaKitPlayerAdapter::saveVideoPosition()
{
    if (!m_model || m_suppressSave || m_model->isLive || m_model->progressKey.isEmpty())
        return;
    if (m_duration - m_position < 180)
        return;
    // For example, at 125.7 s with a duration of 1000 s it stores 123, and reports until 126.0
    // store nothing more.
    const int s = int(m_position);
    if (s - 2 <= 0 || s == m_lastSavedSecond)
        return;
    // reports arrive every frame; the stored value changes once a second
    m_lastSavedSecond = s;
    env()->saveSeconds(m_model->progressKey, s - 2);
}

// --- engine reports ----------------------------------------------------------

void MediaKitPlayerAdapter::onProperty(const QString &name, const QVariant &value)
{
    if (name == QLatin1String("time-pos")) {
        if (value.isValid())
            onPosition(value.toDouble());
    } else if (name == QLatin1String("duration")) {
        m_duration = value.isValid() ? value.toDouble() : 0;
        Q_EMIT durationChanged();
    } else if (name == QLatin1String("demuxer-cache-time")) {
        m_buffer = value.isValid() ? value.toDouble() : 0;
        Q_EMIT bufferChanged();
    } else if (name == QLatin1String("pause")) {
        // Playing means neither paused nor idle; both reports feed the same setter.
        m_paused = value.toBool();
        setPlaying(!m_paused && !m_idle);
    } else if (name == QLatin1String("idle-active")) {
        m_idle = value.toBool();
        setPlaying(!m_paused && !m_idle);
    } else if (name == QLatin1String("paused-for-cache")) {
        onBufferingReport(value.toBool(), false);
    } else if (name == QLatin1String("eof-reached")) {
        // Completion is signalled only when the end-of-file flag actually changes.
        const bool c = value.toBool();
        if (c != m_completed) {
            m_completed = c;
            Q_EMIT completedChanged();
            Q_EMIT completedStream(c);
        }
    } else if (name == QLatin1String("width")) {
        m_width = value.isValid() ? value.toLongLong() : 0;
    } else if (name == QLatin1String("height")) {
        m_height = value.isValid() ? value.toLongLong() : 0;
    } else if (name == QLatin1String("volume")) {
        if (value.isValid()) {
            m_volume = value.toDouble();
            Q_EMIT volumeChanged();
        }
    }
}

void MediaKitPlayerAdapter::onPosition(double p)
{
    m_position = p;
    Q_EMIT positionChanged();
    // reports of the media that was stopped may still be queued
    if (m_awaitingLoad || !m_model)
        return;
    const bool live = m_model->isLive;
    // On non-live media, a position that goes backwards without a seek in progress is undone. For
    // example, last 300.2 and a report of 12.0 seek to 300.700.
    if (!live && !m_isSeeking && p < m_lastPosition) {
        if (MpvPlayer *e = engine())
            e->command({QStringLiteral("seek"), QString::number(m_lastPosition + 0.5, 'f', 3), QStringLiteral("absolute")});
        return;
    }
    m_lastPosition = p;
    // The video size is published here, after a valid position, not in the width and height
    // reports.
    const QSizeF size(m_width, m_height);
    if (size != m_videoSize) {
        m_videoSize = size;
        Q_EMIT videoSizeChanged();
    }
    saveVideoPosition();
    sectionSkip();
}

// When a seek is confirmed by a restart, the last position is reset to 0 so a backward seek's new
// position is not undone by onPosition.
void MediaKitPlayerAdapter::onBufferingReport(bool value, bool playbackRestarted)
{
    setBuffering(value);
    // the engine has restarted playback at the target: accept the new position
    if (m_isSeeking && playbackRestarted) {
        m_lastPosition = 0;
        setSeeking(false);
    }
}

void MediaKitPlayerAdapter::setPlaying(bool playing)
{
    if (playing == m_playing)
        return;
    m_playing = playing;
    Q_EMIT playingChanged();
    Q_EMIT playingStream(playing);
}

void MediaKitPlayerAdapter::setBuffering(bool buffering)
{
    if (buffering == m_buffering)
        return;
    m_buffering = buffering;
    Q_EMIT bufferingChanged();
}

void MediaKitPlayerAdapter::setSeeking(bool seeking)
{
    if (seeking == m_isSeeking)
        return;
    m_isSeeking = seeking;
    Q_EMIT isSeekingChanged();
}

// --- seek and sections -------------------------------------------------------

void MediaKitPlayerAdapter::seek(double seconds)
{
    // the clamp needs a known length
    if (m_duration > 0 && seconds > m_duration)
        seconds = m_duration - 1;
    // With a duration of 600, a request for 650 becomes 599; negative requests become 0.
    if (seconds < 0)
        seconds = 0;
    MpvPlayer *p = engine();
    if (!p)
        return;
    setSeeking(true);
    const int rc = p->command({QStringLiteral("seek"), QString::number(seconds, 'f', 3), QStringLiteral("absolute")});
    if (rc < 0) {
        // nothing to seek in: no restart will come
        setSeeking(false);
        return;
    }
    // a seek is reported as buffering until the engine restarts playback
    setBuffering(true);
}

// Each section entry is a pair. A normal pair [start, end) is skipped by seeking to end; a pair
// starting with kOutroMarker gives an outro length that triggers the next episode.
void MediaKitPlayerAdapter::sectionSkip()
{
    if (!m_model || m_model->isLive)
        return;
    const int s = int(m_position);
    if (s < 1)
        return;
    for (qsizetype i = 0; i < m_sections.size(); ++i) {
        const QList<int> &entry = m_sections.at(i);
        if (entry.size() < 2)
            continue;
        const int a = entry.at(0), b = entry.at(1);
        if (a == kOutroMarker) {
            // an unknown length must not count as the end
            if (m_duration > 0 && m_position + b >= m_duration) {
                // The entry is removed so each skip happens only once per loaded section list.
                m_sections.removeAt(i);
                env()->showToast(tr("跳过片尾，播放下一集"), 1.0, false);
                if (m_detail)
                    QMetaObject::invokeMethod(m_detail, "playNext", Qt::QueuedConnection);
                return;
            }
            continue;
        }
        if (a <= s && s < b) {
            m_sections.removeAt(i);
            env()->showToast(tr("跳过片段中"), 1.0, false);
            // The target is capped at the whole-second duration when the length is known.
            seek(m_duration > 0 ? std::min<double>(b, int(m_duration)) : b);
            return;
        }
    }
}

// --- errors ------------------------------------------------------------------

QString MediaKitPlayerAdapter::errorMessage(const QString &engineText, bool playingLocalFile)
{
    // Transient read, timeout and decode messages, and every message while a local file plays,
    // produce no toast.
    if (engineText.contains(QLatin1String("ffurl_read returned")) || engineText.contains(QLatin1String("Operation timed out"))
        || engineText.contains(QLatin1String("Error decoding")) || playingLocalFile)
        return {};
    QString message = engineText;
    // Each check runs on the text as already replaced, so after a rule matches, the later rules
    // test the replacement message, not the engine's text.
    if (message.contains(QLatin1String("403")))
        message = tr("当前源禁止您网络所在的地区访问，请换源～");
    if (message.contains(kProxyMarker))
        message = tr("过滤模式，视频连接失败，请换源 或 使用浏览器播放检查是否可用～");
    if (message.contains(QLatin1String("Failed to open")))
        message = tr("视频连接失败，请换源 或 使用浏览器播放检查是否可用～");
    return message;
}

void MediaKitPlayerAdapter::onEngineError(const QString &text)
{
    // Every engine log message is recorded, with query strings removed; only some also become
    // toasts.
    env()->addLog(QStringLiteral("播放出错"), withoutQueries(text));
    const QString message = errorMessage(text, m_model && !m_model->localPath.isEmpty());
    if (!message.isEmpty())
        env()->showToast(message, std::nullopt, true);
}

// --- rate, volume, brightness, fit ------------------------------------------

void MediaKitPlayerAdapter::setRate(double rate)
{
    if (MpvPlayer *p = engine())
        p->setPropertyDouble(QStringLiteral("speed"), rate);
}

void MediaKitPlayerAdapter::setRateValue(double rate)
{
    // Updates the reported rate only; the engine's speed is set through setRate.
    if (qFuzzyCompare(rate, m_rate))
        return;
    m_rate = rate;
    Q_EMIT rateChanged();
}

void MediaKitPlayerAdapter::setVolume(double volume)
{
    // The request is clamped to 0..100; m_volume follows from the engine's volume report, not from
    // this call.
    if (MpvPlayer *p = engine())
        p->setPropertyDouble(QStringLiteral("volume"), std::clamp(volume, 0.0, 100.0));
}

void MediaKitPlayerAdapter::setBrightness(double brightness)
{
    ScreenBrightness::instance()->setValue(brightness);
}

void MediaKitPlayerAdapter::setFit(int fit)
{
    // Out-of-range values fall back to 0; for example, 5 becomes 0.
    if (fit < 0 || fit > 2)
        fit = 0;
    if (fit == m_fit)
        return;
    m_fit = fit;
    Q_EMIT fitChanged();
    // the fit belongs to the full-screen page; the embedded surface stays contained
    if (m_isFullscreen && m_videoController)
        m_videoController->applyFit(m_fit);
}

// --- full screen -------------------------------------------------------------

void MediaKitPlayerAdapter::toggleFullscreen()
{
    // On TV devices the full-screen page cannot be left this way. Otherwise popping the page runs
    // the push callback, which resets the fit and the window.
    if (m_released)
        return;
    QQuickWindow *window = FF::windowOrNull();
    if (m_isFullscreen) {
        if (SettingsSeam::current().isTV)
            return;
        if (window)
            window->showNormal();
        FNavigation::pop();
        return;
    }
    // The screen's orientation is recorded on entry only for landscape video or when the size is
    // unknown.
    if (m_height < m_width || m_width == 0) {
        const QSizeF screen = window ? QSizeF(window->screen()->size()) : QSizeF();
        m_portraitOnEnter = screen.height() > screen.width();
    }
    QVariantMap props;
    props.insert(QStringLiteral("adapter"), QVariant::fromValue(static_cast<QObject *>(this)));
    const int id = FNavigation::push(QUrl(kFullScreenPage), props, this,
                                     [this](const QVariant &) {
                                         m_isFullscreen = false;
                                         if (m_videoController)
                                             m_videoController->applyFit(VideoController::Contain);
                                         QQuickWindow *w = FF::windowOrNull();
                                         if (w && w->visibility() == QWindow::FullScreen)
                                             w->showNormal();
                                         Q_EMIT isFullscreenChanged();
                                     },
                                     FNavigation::Fade);
    // A push id of 0 means the page was not shown; state stays unchanged.
    if (id == 0)
        return;
    m_isFullscreen = true;
    if (m_videoController)
        m_videoController->applyFit(m_fit);
    if (window)
        window->showFullScreen();
    Q_EMIT isFullscreenChanged();
}

void MediaKitPlayerAdapter::watchWindow()
{
    // The window is watched once; if no window exists yet, a later play call tries again.
    if (m_windowWatched)
        return;
    QQuickWindow *window = FF::windowOrNull();
    if (!window)
        return;
    m_windowWatched = true;
    // hidden or minimised pauses; merely losing focus does not
    m_subscriptions << connect(window, &QWindow::visibilityChanged, this, [this](QWindow::Visibility v) {
        if (v == QWindow::Hidden || v == QWindow::Minimized)
            pause();
    });
}

// Runs once. It stops the resume timer, drops the pending load, disconnects every signal collected
// in m_subscriptions and disposes the engine; later play and setUp calls return at once.
void MediaKitPlayerAdapter::release()
{
    if (m_released)
        return;
    m_released = true;
    m_resumeTimer->stop();
    m_pending.reset();
    for (const auto &c : std::as_const(m_subscriptions))
        disconnect(c);
    m_subscriptions.clear();
    if (MpvPlayer *p = engine())
        p->dispose();
}
