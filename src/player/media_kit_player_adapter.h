/*
 * Mirrors one engine player for QML: it cannot be created from QML, exposes the engine's state as
 * read-only properties that each have their own change signal, and takes commands through
 * invokable methods. Every getter returns a private field directly. progressKey and hasModel both
 * come from the optional model, so both notify through playUrlModelChanged. Rate and fit are the
 * only writable properties. A pending open holds at most one target with its request headers, and
 * the three controllers are held through QPointer, so a destroyed controller reads back as null
 * rather than dangling.
 */
#pragma once
#include "player/play_url_model.h"
#include "player/video_controller.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QSizeF>
#include <QTimer>
#include <optional>


// Drives one engine player: how a model is opened, the engine's state as
// observable values, resume and save of positions, skip sections, error
// messages and the full-screen page.
class MediaKitPlayerAdapter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made with its PlayerConfig")
    Q_PROPERTY(double position READ position NOTIFY positionChanged)
    Q_PROPERTY(double duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(double buffer READ buffer NOTIFY bufferChanged)
    Q_PROPERTY(bool buffering READ buffering NOTIFY bufferingChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)
    Q_PROPERTY(bool completed READ completed NOTIFY completedChanged)
    Q_PROPERTY(double rate READ rate WRITE setRateValue NOTIFY rateChanged)
    Q_PROPERTY(double volume READ volume NOTIFY volumeChanged)
    Q_PROPERTY(double brightness READ brightness NOTIFY brightnessChanged)
    Q_PROPERTY(bool isFullscreen READ isFullscreen NOTIFY isFullscreenChanged)
    Q_PROPERTY(int fit READ fit WRITE setFit NOTIFY fitChanged)
    Q_PROPERTY(QSizeF videoSize READ videoSize NOTIFY videoSizeChanged)
    Q_PROPERTY(bool isSeeking READ isSeeking NOTIFY isSeekingChanged)
    Q_PROPERTY(QString progressKey READ progressKey NOTIFY playUrlModelChanged)
    Q_PROPERTY(bool hasModel READ hasModel NOTIFY playUrlModelChanged)
    Q_PROPERTY(QObject *detailController READ detailController CONSTANT)
    Q_PROPERTY(QObject *liveController READ liveController CONSTANT)
    Q_PROPERTY(VideoController *videoController READ videoController CONSTANT)
public:
    // The live and detail controllers are optional and default to null; they are published as
    // CONSTANT properties, so QML never expects them to change after construction.
    MediaKitPlayerAdapter(VideoController *videoController, QObject *liveController = nullptr,
                          QObject *detailController = nullptr, QObject *parent = nullptr);
    ~MediaKitPlayerAdapter() override;

    void play(const PlayUrlModel &model);
    // Converts the map through PlayUrlModel::fromVariant and hands the result to play, so calls
    // from QML and from C++ go down the same path.
    Q_INVOKABLE void playModel(const QVariantMap &model) { play(PlayUrlModel::fromVariant(model)); }
    Q_INVOKABLE void stop();
    Q_INVOKABLE void playOrPause();
    Q_INVOKABLE void pause();
    Q_INVOKABLE void seek(double seconds);
    // The engine's rate; the `rate` value stays as the user chose it.
    Q_INVOKABLE void setRate(double rate);
    Q_INVOKABLE void setVolume(double volume);
    Q_INVOKABLE void setBrightness(double brightness);
    Q_INVOKABLE void toggleFullscreen();
    Q_INVOKABLE void release();

    void readVideoPosition();
    void saveVideoPosition();
    void sectionSkip();

    double position() const { return m_position; }
    double duration() const { return m_duration; }
    double buffer() const { return m_buffer; }
    bool buffering() const { return m_buffering; }
    bool playing() const { return m_playing; }
    bool completed() const { return m_completed; }
    double rate() const { return m_rate; }
    // Write accessor behind the rate property, separate from the invokable setRate that addresses
    // the engine.
    void setRateValue(double rate);
    double volume() const { return m_volume; }
    double brightness() const { return m_brightness; }
    bool isFullscreen() const { return m_isFullscreen; }
    int fit() const { return m_fit; }
    void setFit(int fit);
    QSizeF videoSize() const { return m_videoSize; }
    bool isSeeking() const { return m_isSeeking; }
    bool suppressSave() const { return m_suppressSave; }
    double lastPosition() const { return m_lastPosition; }
    const std::optional<PlayUrlModel> &playUrlModel() const { return m_model; }
    // With no model loaded this returns an empty string, which goes together with hasModel being
    // false.
    QString progressKey() const { return m_model ? m_model->progressKey : QString(); }
    bool hasModel() const { return m_model.has_value(); }
    const QList<QList<int>> &sections() const { return m_sections; }
    // QPointer::data() yields null once the pointed-to object has been destroyed, so callers must
    // check each of these three results.
    QObject *detailController() const { return m_detail.data(); }
    QObject *liveController() const { return m_live.data(); }
    VideoController *videoController() const { return m_videoController.data(); }
    MpvPlayer *engine() const;
    bool isReleased() const { return m_released; }

    // The user message for an engine error text, or empty when none is shown.
    static QString errorMessage(const QString &engineText, bool playingLocalFile);

    static constexpr int kOutroMarker = 99999999;

Q_SIGNALS:
    void positionChanged();
    void durationChanged();
    void bufferChanged();
    void bufferingChanged();
    void playingChanged();
    void completedChanged();
    void rateChanged();
    void volumeChanged();
    void brightnessChanged();
    void isFullscreenChanged();
    void fitChanged();
    void videoSizeChanged();
    void isSeekingChanged();
    void playUrlModelChanged();
    // the engine's playing and completed streams
    void playingStream(bool playing);
    void completedStream(bool completed);

private:
    void setUp();
    void open(const QString &target, const QList<QPair<QString, QString>> &headers);
    void flushPendingOpen();
    void onProperty(const QString &name, const QVariant &value);
    void onPosition(double p);
    void onBufferingReport(bool value, bool playbackRestarted);
    void onEngineError(const QString &text);
    void setPlaying(bool playing);
    void setBuffering(bool buffering);
    void setSeeking(bool seeking);
    void watchWindow();

    QPointer<VideoController> m_videoController;
    QPointer<QObject> m_live;
    QPointer<QObject> m_detail;
    std::optional<PlayUrlModel> m_model;
    QList<QList<int>> m_sections;
    double m_position = 0;
    double m_duration = 0;
    double m_buffer = 0;
    bool m_buffering = false;
    bool m_playing = false;
    bool m_completed = false;
    double m_rate = 1.0;
    double m_volume = 0;
    double m_brightness = 0;
    bool m_isFullscreen = false;
    int m_fit = 0;
    QSizeF m_videoSize;
    // Starts true, so suppressSave() reports true until something clears it.
    bool m_suppressSave = true;
    bool m_isSeeking = false;
    double m_lastPosition = 0;
    bool m_portraitOnEnter = false;
    QTimer *m_resumeTimer = nullptr;
    QList<QMetaObject::Connection> m_subscriptions;
    bool m_released = false;
    bool m_paused = true;
    // Starts true, matching an engine that is created with idle on and has opened nothing yet.
    bool m_idle = true;
    bool m_awaitingLoad = false;
    qint64 m_width = 0, m_height = 0;
    // -1 cannot equal any non-negative second, so no real second matches it before one has been
    // recorded.
    int m_lastSavedSecond = -1;
    struct PendingOpen
    {
        QString target;
        QList<QPair<QString, QString>> headers;
    };
    // Holds at most one open; assigning a new one replaces the earlier target together with its
    // headers.
    std::optional<PendingOpen> m_pending;
    bool m_windowWatched = false;
};
