#pragma once
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>

#include "player/mpv_player.h"

class MpvVideoItem;

// The video output bound to one engine player. It knows whether the engine can
// draw yet (its one render context exists) and which item shows the picture.
class VideoController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by PlayerConfig")
    Q_PROPERTY(bool renderReady READ renderReady NOTIFY renderReadyChanged)
    Q_PROPERTY(QQuickItem *surface READ surface NOTIFY surfaceChanged)
public:
    VideoController(MpvPlayer *player, QObject *parent = nullptr);

    MpvPlayer *player() const { return m_player; }
    // Without a picture output nothing waits for a render context.
    bool renderReady() const;
    void setRenderReady(bool ready);

    // The one item that draws this engine; a second item bound to it stays black.
    bool claim(MpvVideoItem *item);
    void unclaim(MpvVideoItem *item);
    QQuickItem *surface() const;

    // Shows the surface inside `host` (the full-screen page) and back where it came from.
    Q_INVOKABLE void moveSurface(QQuickItem *host);
    Q_INVOKABLE void restoreSurface(QQuickItem *host);

    enum Fit { Contain = 0, Cover = 1, Fill = 2 };
    Q_ENUM(Fit)
    Q_INVOKABLE void applyFit(int fit);

Q_SIGNALS:
    void renderReadyChanged();
    void surfaceChanged();

private:
    QPointer<MpvPlayer> m_player;
    QPointer<MpvVideoItem> m_surface;
    QPointer<QQuickItem> m_home;
    bool m_ready = false;
};
