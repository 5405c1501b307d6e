#pragma once
#include "player/media_kit_player_adapter.h"
#include "player/player_config.h"

#include <QObject>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QVariantMap>

// The floating player's own engine: it plays its model once, a second after it
// is made, and lets the engine go when it is removed (also before that second).
class FloatVideoState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QVariantMap model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(MediaKitPlayerAdapter *adapter READ adapter CONSTANT)
    Q_PROPERTY(VideoController *videoController READ videoController CONSTANT)
public:
    explicit FloatVideoState(QObject *parent = nullptr) : FloatVideoState(false, parent) {}
    explicit FloatVideoState(bool headless, QObject *parent = nullptr);
    ~FloatVideoState() override;

    QVariantMap model() const { return m_model; }
    void setModel(const QVariantMap &model);
    MediaKitPlayerAdapter *adapter() const { return m_adapter; }
    VideoController *videoController() const { return m_config->videoController(); }
    bool playScheduled() const { return m_scheduled; }
    // Schedules the one play of the model; later models are not played.
    void start();

    void classBegin() override {}
    void componentComplete() override { start(); }

Q_SIGNALS:
    void modelChanged();

private:
    PlayerConfig *m_config;
    MediaKitPlayerAdapter *m_adapter;
    QVariantMap m_model;
    bool m_started = false;
    bool m_scheduled = false;
};
