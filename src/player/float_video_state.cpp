#include "player/float_video_state.h"
#include "base/controller_registry.h"
#include "base/tools.h"
#include "player/f_pip_controller.h"

FloatVideoState::FloatVideoState(bool headless, QObject *parent)
    : QObject(parent)
{
    getOrPutController<FPiPController>();
    m_config = new PlayerConfig(headless, this);
    m_adapter = new MediaKitPlayerAdapter(m_config->videoController(), nullptr, nullptr, this);
}

FloatVideoState::~FloatVideoState()
{
    // the pending play is bound to this object and goes with it
    m_adapter->release();
}

void FloatVideoState::setModel(const QVariantMap &model)
{
    if (m_started)
        return; // read only when the player is made
    m_model = model;
    Q_EMIT modelChanged();
}

void FloatVideoState::start()
{
    if (m_started)
        return;
    m_started = true;
    if (m_model.isEmpty())
        return;
    m_scheduled = true;
    const PlayUrlModel model = PlayUrlModel::fromVariant(m_model);
    afterRun(this, 1.0, [this, model] {
        m_scheduled = false;
        m_adapter->play(model);
    });
}
