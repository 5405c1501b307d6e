/*
 * Implements the video controller. renderReady reports whether drawing can proceed, and
 * claim/unclaim keep a single drawing item per engine. moveSurface and restoreSurface reparent
 * that item into a host and back, and applyFit maps the fit modes to engine properties.
 */
#include "player/video_controller.h"
#include "player/mpv_player.h"
#include "player/mpv_video_item.h"

VideoController::VideoController(MpvPlayer *player, QObject *parent)
    : QObject(parent), m_player(player)
{
}

bool VideoController::renderReady() const
{
    // Example: with no player, or a headless one, this is true even while m_ready is false.
    return m_ready || !m_player || m_player->isHeadless();
}

void VideoController::setRenderReady(bool ready)
{
    if (m_ready == ready)
        return;
    m_ready = ready;
    Q_EMIT renderReadyChanged();
}

bool VideoController::claim(MpvVideoItem *item)
{
    // A different item already holds the surface, so this item is refused; re-claiming by the
    // current holder returns true and emits nothing.
    if (m_surface && m_surface != item)
        return false;
    if (m_surface == item)
        return true;
    m_surface = item;
    Q_EMIT surfaceChanged();
    return true;
}

void VideoController::unclaim(MpvVideoItem *item)
{
    if (m_surface != item)
        return;
    m_surface = nullptr;
    Q_EMIT surfaceChanged();
}

QQuickItem *VideoController::surface() const { return m_surface.data(); }

void VideoController::moveSurface(QQuickItem *host)
{
    if (!m_surface || !host || m_surface->parentItem() == host)
        return;
    // Remembered so restoreSurface can return the item, which happens only while it still sits in
    // the same host.
    m_home = m_surface->parentItem();
    // same window: the item keeps its renderer and so its render context
    m_surface->setParentItem(host);
}

void VideoController::restoreSurface(QQuickItem *host)
{
    if (!m_surface || m_surface->parentItem() != host)
        return;
    m_surface->setParentItem(m_home.data());
    m_home = nullptr;
}

void VideoController::applyFit(int fit)
{
    if (!m_player)
        return;
    // Fill gives keepaspect no with panscan 0.0, Cover gives yes with 1.0, and Contain or any
    // other number gives yes with 0.0.
    m_player->setPropertyString(QStringLiteral("keepaspect"), fit == Fill ? QStringLiteral("no") : QStringLiteral("yes"));
    m_player->setPropertyString(QStringLiteral("panscan"), fit == Cover ? QStringLiteral("1.0") : QStringLiteral("0.0"));
}
