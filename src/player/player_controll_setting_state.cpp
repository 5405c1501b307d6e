/*
 * Backs the QML settings sheet: it reflects and cycles the player's fit, and runs a picker for the
 * skip length kept in the player environment. showPicker switches to the picker and seeds the
 * selection from the stored value. confirm writes the selection back and closes the sheet, while
 * back returns without saving. Every state change is announced through the single changed signal.
 */
#include "player/player_controll_setting_state.h"
#include "base/toast.h"
#include "player/player_controll_math.h"
#include "player/player_environment.h"

#include <algorithm>

PlayerControllSettingState::PlayerControllSettingState(QObject *parent)
    : QObject(parent)
{
    // The stored value is used unclamped here; showPicker reseeds it anyway.
    m_selected = fastForwardTime();
}

void PlayerControllSettingState::setPlayer(MediaKitPlayerAdapter *player)
{
    if (m_player == player)
        return;
    if (m_player)
        disconnect(m_player, nullptr, this, nullptr);
    m_player = player;
    if (m_player)
        connect(m_player, &MediaKitPlayerAdapter::fitChanged, this, &PlayerControllSettingState::changed);
    Q_EMIT changed();
}

void PlayerControllSettingState::setSelectedSeconds(int seconds)
{
    // Clamped to the wheel's range of 0 to 300.
    seconds = std::clamp(seconds, 0, kWheelItems - 1);
    if (seconds == m_selected)
        return;
    m_selected = seconds;
    Q_EMIT changed();
}

int PlayerControllSettingState::fastForwardTime() const
{
    return PlayerEnvironment::current()->playerOptions().fastForwardTime;
}

QString PlayerControllSettingState::fitText() const
{
    return PlayerControllMath::fitName(m_player ? m_player->fit() : 0);
}

int PlayerControllSettingState::wheelStartIndex() const
{
    // Example: a stored 500 starts the wheel at 300.
    return std::clamp(fastForwardTime(), 0, kWheelItems - 1);
}

QString PlayerControllSettingState::wheelItemText(int index) const
{
    // Index 0 has its own label; every other index reads as seconds, so 15 gives "15 s".
    if (index == 0)
        return tr("关闭，不展示");
    return QString::number(index) + QStringLiteral(" s");
}

void PlayerControllSettingState::cycleFit()
{
    if (m_player)
        m_player->setFit(PlayerControllMath::nextFit(m_player->fit()));
}

void PlayerControllSettingState::showPicker()
{
    m_type = FastForward;
    m_selected = fastForwardTime();
    Q_EMIT changed();
}

void PlayerControllSettingState::back()
{
    m_type = None;
    Q_EMIT changed();
}

void PlayerControllSettingState::confirm()
{
    // a stored length beyond the wheel stays unless the wheel was turned
    if (!(m_selected == wheelStartIndex() && fastForwardTime() >= kWheelItems))
        PlayerEnvironment::current()->setFastForwardTime(m_selected);
    m_type = None;
    Q_EMIT changed();
    Q_EMIT closeRequested();
    // The sheet was presented under this tag, so this dismisses the sheet itself.
    Toast::dismiss(QString::fromLatin1(kTag));
}

void PlayerControllSettingState::show(MediaKitPlayerAdapter *player)
{
    QVariantMap props;
    props.insert(QStringLiteral("player"), QVariant::fromValue(static_cast<QObject *>(player)));
    Toast::CommonPresentOptions options;
    options.alignment = Toast::CenterRight;
    options.backgroundOpacity = 0.3;
    options.heightScale = 1.0;
    options.widthScale = 0.4;
    options.tag = QString::fromLatin1(kTag);
    Toast::showCommonPresent(QUrl(QStringLiteral("qrc:/qt/qml/Vorna/Player/PlayerControllSettingView.qml")), props,
                             options);
}
