/*
 * Shows the engine's video in a Qt Quick item by rendering through libmpv's OpenGL render API into
 * the item's framebuffer object. createRenderer gives the renderer a share of the engine core only
 * when this item is its controller's surface and the player is not headless; otherwise every frame
 * is cleared to black. The renderer builds its render context on the first render call, reports
 * readiness to the controller through queued calls, and turns engine update callbacks into queued
 * item updates. The item follows its parent's size and flags scenes that do not use OpenGL.
 */
#include "player/mpv_video_item.h"
#include "player/mpv_player.h"
#include "player/player_log.h"
#include "player/video_controller.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QQuickOpenGLUtils>
#include <QQuickWindow>
#include <mpv/render_gl.h>

namespace {
// Resolves GL functions through whichever context is current on the render thread, and gives null
// if none is.
void *procAddress(void *, const char *name)
{
    QOpenGLContext *c = QOpenGLContext::currentContext();
    return c ? reinterpret_cast<void *>(c->getProcAddress(QByteArray(name))) : nullptr;
}

class MpvRenderer : public QQuickFramebufferObject::Renderer
{
public:
    MpvRenderer(std::shared_ptr<MpvCore> core, QPointer<MpvVideoItem> item, QPointer<VideoController> controller)
        : m_core(std::move(core)), m_item(std::move(item)), m_controller(std::move(controller))
    {
    }

    ~MpvRenderer() override
    {
        // The context is freed before m_core is reset, because the engine handle must outlive its
        // render context.
        if (m_ctx) {
            // the engine must not call back once this renderer is gone
            mpv_render_context_set_update_callback(m_ctx, nullptr, nullptr);
            mpv_render_context_free(m_ctx);
            // Queued to the application object, with the controller held in a QPointer, because
            // the renderer is destroyed on the render thread and the controller may already be
            // gone.
            QMetaObject::invokeMethod(qApp, [c = m_controller] { if (c) c->setRenderReady(false); }, Qt::QueuedConnection);
        }
        m_core.reset();
    }

    QOpenGLFramebufferObject *createFramebufferObject(const QSize &size) override
    {
        return new QOpenGLFramebufferObject(size);
    }

    void render() override
    {
        // m_failed stops any retry after one failed creation; with no core the context is never
        // made and each frame takes the clear-to-black branch below.
        if (!m_ctx && m_core && !m_failed)
            createContext();
        QOpenGLFramebufferObject *target = framebufferObject();
        if (!m_ctx) {
            QOpenGLFunctions *f = QOpenGLContext::currentContext()->functions();
            f->glClearColor(0, 0, 0, 1);
            f->glClear(GL_COLOR_BUFFER_BIT);
            return;
        }
        mpv_opengl_fbo fbo{int(target->handle()), target->width(), target->height(), 0};
        int flip = 0;
        mpv_render_param params[] = {{MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
                                     {MPV_RENDER_PARAM_FLIP_Y, &flip},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        mpv_render_context_render(m_ctx, params);
        // The engine changes GL state that the scene graph relies on, so that state is reset after
        // every frame.
        QQuickOpenGLUtils::resetOpenGLState();
    }

private:
    static void onUpdate(void *self)
    {
        auto *r = static_cast<MpvRenderer *>(self);
        // onUpdate can run on an engine thread, so it only queues update() on the application
        // thread; the QPointer copy skips an item that has already been destroyed.
        QMetaObject::invokeMethod(qApp, [item = r->m_item] { if (item) item->update(); }, Qt::QueuedConnection);
    }

    void createContext()
    {
        mpv_opengl_init_params gl{&procAddress, nullptr};
        int advanced = 0;
        mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_OPENGL)},
                                     {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
                                     {MPV_RENDER_PARAM_ADVANCED_CONTROL, &advanced},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        const int rc = mpv_render_context_create(&m_ctx, m_core->handle(), params);
        if (rc < 0) {
            m_failed = true;
            m_ctx = nullptr;
            qCWarning(lcPlayer) << "render context failed:" << mpv_error_string(rc);
            return;
        }
        mpv_render_context_set_update_callback(m_ctx, &MpvRenderer::onUpdate, this);
        QMetaObject::invokeMethod(qApp, [c = m_controller] { if (c) c->setRenderReady(true); }, Qt::QueuedConnection);
    }

    std::shared_ptr<MpvCore> m_core;
    QPointer<MpvVideoItem> m_item;
    QPointer<VideoController> m_controller;
    mpv_render_context *m_ctx = nullptr;
    bool m_failed = false;
};
} // namespace

MpvVideoItem::MpvVideoItem(QQuickItem *parent)
    : QQuickFramebufferObject(parent)
{
}

MpvVideoItem::~MpvVideoItem()
{
    if (m_controller)
        m_controller->unclaim(this);
}

void MpvVideoItem::setController(VideoController *controller)
{
    if (m_controller == controller)
        return;
    if (m_controller)
        m_controller->unclaim(this);
    m_controller = controller;
    if (m_controller && !m_controller->claim(this))
        qCWarning(lcPlayer) << "a second surface for one engine stays black";
    Q_EMIT controllerChanged();
    update();
}

QQuickFramebufferObject::Renderer *MpvVideoItem::createRenderer() const
{
    std::shared_ptr<MpvCore> core;
    if (m_controller && m_controller->surface() == this && m_controller->player() && !m_controller->player()->isHeadless())
        core = m_controller->player()->core();
    return new MpvRenderer(core, QPointer<MpvVideoItem>(const_cast<MpvVideoItem *>(this)), m_controller);
}

void MpvVideoItem::followParent()
{
    // Old connections are dropped first, so reparenting never leaves the item following two
    // parents.
    disconnect(m_widthConn);
    disconnect(m_heightConn);
    QQuickItem *p = parentItem();
    if (!p)
        return;
    setPosition({0, 0});
    setSize(p->size());
    // The connections use this as their context, so each one ends when either the item or the
    // parent is destroyed.
    m_widthConn = connect(p, &QQuickItem::widthChanged, this, [this, p] { setWidth(p->width()); });
    m_heightConn = connect(p, &QQuickItem::heightChanged, this, [this, p] { setHeight(p->height()); });
}

void MpvVideoItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickFramebufferObject::itemChange(change, value);
    if (change == ItemParentHasChanged) {
        followParent();
    } else if (change == ItemSceneChange && value.window) {
        const bool gl = value.window->rendererInterface()->graphicsApi() == QSGRendererInterface::OpenGL;
        // Emits only when availability actually changes, so moving between two OpenGL windows
        // stays quiet; leaving a scene (null window) changes nothing.
        if (m_unavailable != !gl) {
            m_unavailable = !gl;
            if (m_unavailable)
                qCWarning(lcPlayer) << "the scene graph is not OpenGL: video cannot be shown";
            Q_EMIT videoUnavailableChanged();
        }
    }
}
