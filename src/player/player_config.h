#pragma once
#include <QObject>
#include <QQmlEngine>

#include "player/video_controller.h"

// One engine player and its video output, configured from the player settings
// as they are when it is made.
class PlayerConfig : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(VideoController *videoController READ videoController CONSTANT)
public:
    explicit PlayerConfig(QObject *parent = nullptr) : PlayerConfig(false, parent) {}
    // headless: no picture or sound output (tests and tools)
    explicit PlayerConfig(bool headless, QObject *parent = nullptr);
    ~PlayerConfig() override;

    MpvPlayer *player() const { return m_player; }
    VideoController *videoController() const { return m_videoController; }

private:
    MpvPlayer *m_player = nullptr;
    VideoController *m_videoController = nullptr;
};
