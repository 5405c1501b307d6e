/*
 * Holds the player overlay's gesture and key state and turns it into calls on a
 * MediaKitPlayerAdapter. Taps toggle the bars and the lock, and a single-shot timer hides the bars
 * again unless playback is paused. Drags and held arrow keys build a pending seek target that is
 * sought on release, where a target of 0 means nothing is pending. Long presses raise the rate,
 * and vertical drags set brightness or volume. Episode, source and channel lists open by invoking
 * methods by name on the player's detail or live controller.
 */
#include "player/player_controll_state.h"
#include "base/navigation.h"
#include "base/settings_seam.h"
#include "player/player_controll_math.h"
#include "player/player_environment.h"
#include "player/player_controll_setting_state.h"
#include "base/toast.h"
#include "base/tools.h"

#include <QVariant>

PlayerControllState::PlayerControllState(QObject *parent)
    : QObject(parent)
{
    // Single shot: each holdControlls restarts the countdown.
    m_hideTimer.setSingleShot(true);
    m_hideTimer.setInterval(hideDelayMs());
    connect(&m_hideTimer, &QTimer::timeout, this, [this] {
        // The bars stay visible while paused.
        if (!m_isPaused)
            hideControlls();
    });
    // While an arrow key is held, each 50 ms tick moves the target 3 s, which is 60 s per second
    // of holding.
    m_keySeekTimer.setInterval(50);
    connect(&m_keySeekTimer, &QTimer::timeout, this, [this] {
        const double d = m_player ? m_player->duration() : 0;
        setSeekTarget(PlayerControllMath::keySeekStep(int(m_seekTarget), m_keySeekDirection > 0, d));
    });
}

PlayerControllState::~PlayerControllState()
{
    m_hideTimer.stop();
    m_speedTimer.stop();
    m_keySeekTimer.stop();
    disconnect(m_playingConn);
}

void PlayerControllState::setPlayer(MediaKitPlayerAdapter *player)
{
    if (m_player == player)
        return;
    // Only the playingStream connection is dropped. m_isPaused keeps the old player's last value
    // until the new player reports.
    disconnect(m_playingConn);
    m_player = player;
    if (m_player) {
        m_playingConn = connect(m_player, &MediaKitPlayerAdapter::playingStream, this, [this](bool playing) {
            m_isPaused = !playing;
            Q_EMIT changed();
        });
    }
    Q_EMIT playerChanged();
}

void PlayerControllState::setFullScreen(bool on)
{
    if (m_fullScreen == on)
        return;
    m_fullScreen = on;
    Q_EMIT isFullScreenChanged();
}

void PlayerControllState::setSeekTarget(double t)
{
    m_seekTarget = t;
    Q_EMIT changed();
}

void PlayerControllState::holdControlls() { m_hideTimer.start(); }

void PlayerControllState::hideControlls()
{
    m_showControls = false;
    m_showLock = false;
    Q_EMIT changed();
}

void PlayerControllState::showBars()
{
    m_showControls = true;
    Q_EMIT changed();
    holdControlls();
}

void PlayerControllState::tap()
{
    // While locked, a tap only toggles the lock button; otherwise it flips the bars. Visible bars
    // always bring the lock button with them.
    m_showControls = m_isLock ? false : !m_showControls;
    m_showLock = !m_showLock;
    if (m_showControls)
        m_showLock = true;
    Q_EMIT changed();
    holdControlls();
}

void PlayerControllState::doubleTap()
{
    if (m_player)
        m_player->playOrPause();
    m_showControls = true;
    m_showLock = true;
    Q_EMIT changed();
    holdControlls();
}

void PlayerControllState::toggleLock()
{
    m_isLock = !m_isLock;
    Q_EMIT changed();
    // tap then applies the new lock state, so locking hides the bars.
    tap();
}

void PlayerControllState::longPressStart(double y)
{
    // The rate is not applied until the press is recognised.
    m_longPressSpeed = 3.0;
    m_longPressStartY = y;
    Q_EMIT changed();
}

void PlayerControllState::longPressRecognised()
{
    // Only a playing video speeds up; when paused, nothing happens.
    if (!m_player || !m_player->playing())
        return;
    m_player->setRate(m_longPressSpeed);
    m_speedHudBlink = true;
    m_speedTimer.stop();
    // m_speedTimer is shared with changeSpeed, so its old timeout handler is removed before the
    // blink handler is connected.
    disconnect(&m_speedTimer, &QTimer::timeout, nullptr, nullptr);
    m_speedHudOpacity = 0.7;
    m_speedTimer.setSingleShot(false);
    m_speedTimer.setInterval(100);
    connect(&m_speedTimer, &QTimer::timeout, this, [this] {
        m_speedHudBlink = !m_speedHudBlink;
        Q_EMIT changed();
    });
    m_speedTimer.start();
    Q_EMIT changed();
}

void PlayerControllState::longPressMove(double y)
{
    m_longPressSpeed = PlayerControllMath::longPressSpeed(m_longPressStartY, y);
    if (m_player)
        m_player->setRate(m_longPressSpeed);
    Q_EMIT changed();
}

void PlayerControllState::longPressEnd()
{
    // No earlier rate is remembered here; what is reapplied is whatever rate() reports.
    if (m_player)
        m_player->setRate(m_player->rate());
    m_speedTimer.stop();
    m_speedHudOpacity = 0;
    m_speedHudBlink = false;
    Q_EMIT changed();
}

void PlayerControllState::horizontalDragStart(double x)
{
    if (m_isLock || !m_player)
        return;
    m_dragStartPosition = m_player->position();
    m_dragStartX = x;
}

void PlayerControllState::horizontalDragUpdate(double x, double y)
{
    if (m_isLock || !m_player)
        return;
    // Dragging into the top 100 px in full screen marks the drag cancelled. Because the flag is
    // recomputed on every update, moving back down clears it.
    m_dragCancelled = y < 100 && m_player->isFullscreen();
    setSeekTarget(PlayerControllMath::dragSeekTarget(m_dragStartPosition, m_dragStartX, x, m_player->duration()));
    holdControlls();
}

void PlayerControllState::horizontalDragCancel() { setSeekTarget(0); }

void PlayerControllState::horizontalDragEnd()
{
    // A cancelled or locked drag still clears the target, so the pending-seek display ends.
    if (m_isLock || m_dragCancelled || !m_player) {
        m_dragCancelled = false;
        setSeekTarget(0);
        return;
    }
    // Read before clearing, because setSeekTarget(0) resets it.
    const int s = int(m_seekTarget);
    setSeekTarget(0);
    m_player->seek(s);
}

void PlayerControllState::verticalDragStart(bool left, double y)
{
    m_verticalStartY = y;
    // The left side reads brightness and the right side reads volume. The start is recorded even
    // when locked, but updates are ignored then.
    if (m_player)
        m_verticalStartValue = left ? m_player->brightness() : m_player->volume();
}

void PlayerControllState::verticalDragUpdate(bool left, double y)
{
    if (m_isLock || !m_player)
        return;
    if (left) {
        const double v = PlayerControllMath::brightnessStep(m_verticalStartValue, m_verticalStartY, y);
        // Only brightness has its own HUD value; volume goes straight to the player.
        m_brightnessHud = v;
        Q_EMIT changed();
        m_player->setBrightness(v);
    } else {
        m_player->setVolume(PlayerControllMath::volumeStep(m_verticalStartValue, m_verticalStartY, y));
    }
}

void PlayerControllState::verticalDragEnd(bool left)
{
    if (left) {
        // Zero hides the brightness HUD.
        m_brightnessHud = 0;
        Q_EMIT changed();
    }
}

void PlayerControllState::progressSeek(double seconds)
{
    if (m_isLock || !m_player)
        return;
    const int s = int(seconds);
    // The target is set and then cleared, each step emitting changed, and it is back at 0 before
    // the seek.
    setSeekTarget(s);
    setSeekTarget(0);
    m_player->seek(s);
}

void PlayerControllState::changeSpeed(bool up)
{
    holdControlls();
    if (!m_player)
        return;
    // setRateValue applies first. Once 500 ms pass without another press, the timer calls
    // setRate(rate()). A new press restarts the timer, so quick presses settle once.
    m_player->setRateValue(PlayerControllMath::changeSpeed(m_player->rate(), up));
    m_speedTimer.stop();
    disconnect(&m_speedTimer, &QTimer::timeout, nullptr, nullptr);
    m_speedTimer.setSingleShot(true);
    m_speedTimer.setInterval(500);
    connect(&m_speedTimer, &QTimer::timeout, this, [this] {
        if (m_player)
            m_player->setRate(m_player->rate());
    });
    m_speedTimer.start();
}

int PlayerControllState::fastForwardTime() const
{
    return PlayerEnvironment::current()->playerOptions().fastForwardTime;
}

void PlayerControllState::skip(bool forward)
{
    holdControlls();
    // Example: at 100 s with a stored length of 10, skipping back seeks to 90. No clamping happens
    // here.
    if (m_player)
        m_player->seek(PlayerControllMath::skipTarget(m_player->position(), fastForwardTime(), forward));
}

void PlayerControllState::playNext()
{
    // Invoked by name; if the controller lacks such a method, invokeMethod fails and returns
    // false.
    if (m_player && m_player->detailController())
        QMetaObject::invokeMethod(m_player->detailController(), "playNext");
}

void PlayerControllState::playPre()
{
    if (m_player && m_player->detailController())
        QMetaObject::invokeMethod(m_player->detailController(), "playPre");
}

void PlayerControllState::openPicker()
{
    hideControlls();
    if (!m_player)
        return;
    // The detail controller comes first; the live controller is used only when there is no detail
    // controller.
    if (QObject *d = m_player->detailController())
        QMetaObject::invokeMethod(d, "showEpisodes");
    else if (QObject *l = m_player->liveController())
        QMetaObject::invokeMethod(l, "showChannels");
}

void PlayerControllState::openSources()
{
    hideControlls();
    if (m_player && m_player->detailController())
        QMetaObject::invokeMethod(m_player->detailController(), "showSources");
}

QString PlayerControllState::currentSourceName() const
{
    if (!m_player || !m_player->detailController())
        return {};
    return m_player->detailController()->property("currentSourceName").toString();
}

bool PlayerControllState::keyPressed(int key)
{
    // Keys are handled only in full screen; returning false lets them pass on.
    if (!m_fullScreen)
        return false;
    // Any key press shows the bars without the lock button.
    m_showControls = true;
    m_showLock = false;
    Q_EMIT changed();
    const double d = m_player ? m_player->duration() : 0;
    bool used = true;
    switch (key) {
    case Qt::Key_Up:
        hideControlls();
        Q_EMIT sideSheetRequested();
        showSideSheet();
        break;
    case Qt::Key_Down:
        hideControlls();
        Q_EMIT pickerRequested();
        openPicker();
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        m_keySeekTimer.stop();
        // The first press starts from the current position, and a target that is already pending
        // carries over.
        if (m_seekTarget == 0 && m_player)
            setSeekTarget(int(m_player->position()));
        m_keySeekDirection = key == Qt::Key_Right ? 1 : -1;
        Q_UNUSED(d)
        m_keySeekTimer.start();
        m_showControls = true;
        Q_EMIT changed();
        break;
    case Qt::Key_Enter:
    case Qt::Key_Return:
    case Qt::Key_Space:
    case Qt::Key_Select:
        m_showControls = true;
        Q_EMIT changed();
        if (m_player)
            m_player->playOrPause();
        break;
    case Qt::Key_ChannelDown:
        playNext();
        break;
    case Qt::Key_ChannelUp:
        playPre();
        break;
    default:
        used = false;
        break;
    }
    // The hide countdown restarts even for unused keys.
    holdControlls();
    return used;
}

bool PlayerControllState::keyReleased(int key)
{
    if (!m_fullScreen)
        return false;
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        m_keySeekTimer.stop();
        m_showControls = true;
        // Releasing the key seeks to the target the timer built up.
        const int s = int(m_seekTarget);
        setSeekTarget(0);
        if (m_player)
            m_player->seek(s);
        return true;
    }
    case Qt::Key_Escape:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Back:
        // television mode leaves through the navigator's own back action
        if (SettingsSeam::current().isTV)
            return false;
        // In the player's full screen, back leaves full screen; otherwise it pops the page.
        if (m_player && m_player->isFullscreen())
            m_player->toggleFullscreen();
        else
            FNavigation::pop();
        return true;
    default:
        return false;
    }
}

void PlayerControllState::showSideSheet()
{
    QVariantMap props;
    props.insert(QStringLiteral("player"), QVariant::fromValue(static_cast<QObject *>(m_player.data())));
    props.insert(QStringLiteral("state"), QVariant::fromValue(static_cast<QObject *>(this)));
    Toast::CommonPresentOptions options;
    options.alignment = Toast::CenterRight;
    options.backgroundOpacity = 0.3;
    options.heightScale = 1.0;
    options.widthScale = 0.4;
    options.tag = QStringLiteral("playerSideSheet");
    // The sheet may outlive this object, so the guarded pointer keeps onDismiss from emitting on a
    // destroyed one.
    QPointer<PlayerControllState> self(this);
    options.onDismiss = [self] {
        if (self)
            Q_EMIT self->sheetClosed();
    };
    Toast::showCommonPresent(QUrl(QStringLiteral("qrc:/qt/qml/Vorna/Player/PlayerSideSheet.qml")), props, options);
}

void PlayerControllState::showSettings()
{
    hideControlls();
    // The side sheet is dismissed by its tag before the settings sheet opens in the same place.
    Toast::dismiss(QStringLiteral("playerSideSheet"));
    PlayerControllSettingState::show(m_player);
}

QString PlayerControllState::formatTime(double seconds)
{
    // Negative values show as zero, and seconds are scaled by a million before formatting.
    return ExStr::toStringShort(qint64(std::max(0.0, seconds) * 1000000.0));
}

int PlayerControllState::progressValue(double seekTarget, double position, double duration)
{
    return PlayerControllMath::progressValue(seekTarget, position, duration);
}
