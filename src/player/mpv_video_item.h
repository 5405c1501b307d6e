/*
 * A Qt Quick framebuffer item that shows a VideoController's picture in QML. It exposes the
 * controller and an unavailable flag as notifying properties, and createRenderer supplies the
 * renderer that Qt Quick drives on its render side.
 */
#pragma once
#include <QPointer>
#include <QQmlEngine>
#include <QQuickFramebufferObject>

#include "player/video_controller.h"

// Draws one engine player through its render context; fills its parent.
class MpvVideoItem : public QQuickFramebufferObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(VideoController *controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(bool videoUnavailable READ videoUnavailable NOTIFY videoUnavailableChanged)
public:
    explicit MpvVideoItem(QQuickItem *parent = nullptr);
    ~MpvVideoItem() override;

    VideoController *controller() const { return m_controller.data(); }
    void setController(VideoController *controller);
    bool videoUnavailable() const { return m_unavailable; }
    Renderer *createRenderer() const override;

Q_SIGNALS:
    void controllerChanged();
    void videoUnavailableChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void followParent();
    // Guarded pointer: it reads null once the controller is destroyed, so controller() can return
    // null.
    QPointer<VideoController> m_controller;
    QMetaObject::Connection m_widthConn, m_heightConn;
    bool m_unavailable = false;
};
