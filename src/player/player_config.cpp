#include "player/player_config.h"
#include "player/mpv_player.h"
#include "player/player_environment.h"
#include "player/video_controller.h"

PlayerConfig::PlayerConfig(bool headless, QObject *parent)
    : QObject(parent)
{
    const PlayerOptions options = PlayerEnvironment::current()->playerOptions();
    MpvPlayer::Options o;
    o.headless = headless;
    // the compatible configuration names outputs this engine build lacks: software decoding here
    o.hardwareDecoding = !options.isOpenCompatible && options.isOpenHW;
    m_player = new MpvPlayer(o, this);
    m_videoController = new VideoController(m_player, this);
}

PlayerConfig::~PlayerConfig() = default;
