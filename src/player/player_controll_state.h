/*
 * Holds the control overlay's state for QML: gestures, keys and buttons come in through the
 * invokable methods, and the view reads the results back as properties. Most read-only properties
 * share the single `changed` signal, so any state change makes QML re-read all of them. The media
 * adapter is held through a QPointer, and three QTimer members drive the delayed or repeated work.
 */
#pragma once
#include "player/media_kit_player_adapter.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QTimer>

// The control overlay's state and gestures; the QML view only draws it and
// forwards input.
class PlayerControllState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MediaKitPlayerAdapter *player READ player WRITE setPlayer NOTIFY playerChanged)
    Q_PROPERTY(bool isFullScreen READ isFullScreen WRITE setFullScreen NOTIFY isFullScreenChanged)
    Q_PROPERTY(bool showControls READ showControls NOTIFY changed)
    Q_PROPERTY(bool showLock READ showLock NOTIFY changed)
    Q_PROPERTY(bool isLock READ isLock NOTIFY changed)
    Q_PROPERTY(double seekTarget READ seekTarget NOTIFY changed)
    Q_PROPERTY(double longPressSpeed READ longPressSpeed NOTIFY changed)
    Q_PROPERTY(double speedHudOpacity READ speedHudOpacity NOTIFY changed)
    Q_PROPERTY(bool speedHudBlink READ speedHudBlink NOTIFY changed)
    Q_PROPERTY(double brightnessHud READ brightnessHud NOTIFY changed)
    Q_PROPERTY(bool dragCancelled READ dragCancelled NOTIFY changed)
    Q_PROPERTY(bool isPaused READ isPaused NOTIFY changed)
    Q_PROPERTY(int hideDelayMs READ hideDelayMs CONSTANT)
public:
    explicit PlayerControllState(QObject *parent = nullptr);
    ~PlayerControllState() override;

    // m_player is a QPointer, so this reads null once the adapter it was given is destroyed; QML
    // bindings on `player` must allow for null.
    MediaKitPlayerAdapter *player() const { return m_player.data(); }
    void setPlayer(MediaKitPlayerAdapter *player);
    bool isFullScreen() const { return m_fullScreen; }
    void setFullScreen(bool on);
    bool showControls() const { return m_showControls; }
    bool showLock() const { return m_showLock; }
    bool isLock() const { return m_isLock; }
    double seekTarget() const { return m_seekTarget; }
    double longPressSpeed() const { return m_longPressSpeed; }
    double speedHudOpacity() const { return m_speedHudOpacity; }
    bool speedHudBlink() const { return m_speedHudBlink; }
    double brightnessHud() const { return m_brightnessHud; }
    bool dragCancelled() const { return m_dragCancelled; }
    bool isPaused() const { return m_isPaused; }
    // A CONSTANT property, so QML reads the 3500 ms once and never waits for a notify.
    static int hideDelayMs() { return 3500; }

    Q_INVOKABLE void holdControlls();
    Q_INVOKABLE void hideControlls();
    Q_INVOKABLE void showBars();
    Q_INVOKABLE void tap();
    Q_INVOKABLE void doubleTap();
    Q_INVOKABLE void toggleLock();
    Q_INVOKABLE void longPressStart(double y);
    Q_INVOKABLE void longPressRecognised();
    Q_INVOKABLE void longPressMove(double y);
    Q_INVOKABLE void longPressEnd();
    Q_INVOKABLE void horizontalDragStart(double x);
    Q_INVOKABLE void horizontalDragUpdate(double x, double y);
    Q_INVOKABLE void horizontalDragCancel();
    Q_INVOKABLE void horizontalDragEnd();
    // left half: brightness, right half: volume
    Q_INVOKABLE void verticalDragStart(bool left, double y);
    // Takes the same `left` flag as verticalDragStart, so a drag's start, updates and end must
    // agree on the side.
    Q_INVOKABLE void verticalDragUpdate(bool left, double y);
    Q_INVOKABLE void verticalDragEnd(bool left);
    Q_INVOKABLE void progressSeek(double seconds);
    Q_INVOKABLE void changeSpeed(bool up);
    Q_INVOKABLE void skip(bool forward);
    Q_INVOKABLE int fastForwardTime() const;
    // Keys of the full-screen overlay; true when the key was used.
    Q_INVOKABLE bool keyPressed(int key);
    Q_INVOKABLE bool keyReleased(int key);
    Q_INVOKABLE void playNext();
    Q_INVOKABLE void playPre();
    // Opens the episode list (detail) or the channel picker (live).
    Q_INVOKABLE void openPicker();
    Q_INVOKABLE void openSources();
    Q_INVOKABLE QString currentSourceName() const;
    // The side sheet of the full-screen overlay (rate, source, settings).
    Q_INVOKABLE void showSideSheet();
    Q_INVOKABLE void showSettings();
    // Static and invokable, so QML can call it for any number without touching the overlay state.
    Q_INVOKABLE static QString formatTime(double seconds);
    Q_INVOKABLE static int progressValue(double seekTarget, double position, double duration);

Q_SIGNALS:
    void playerChanged();
    void isFullScreenChanged();
    // The notify signal of most properties: one emit refreshes every binding on them, so a change
    // to any of those fields that skips it leaves the view stale.
    void changed();
    void sideSheetRequested();
    void pickerRequested();
    void sheetClosed();

private:
    void setSeekTarget(double t);
    QPointer<MediaKitPlayerAdapter> m_player;
    // A handle kept for later disconnection; a default-constructed handle refers to no connection.
    QMetaObject::Connection m_playingConn;
    bool m_fullScreen = false;
    bool m_showControls = false;
    bool m_showLock = false;
    bool m_isLock = false;
    double m_seekTarget = 0;
    // Starts at 3.0 so the property has a value before any long press sets one.
    double m_longPressSpeed = 3.0;
    double m_speedHudOpacity = 0;
    bool m_speedHudBlink = false;
    double m_brightnessHud = 0;
    bool m_dragCancelled = false;
    bool m_isPaused = false;
    // Values captured when a horizontal drag begins, kept for measuring the later updates against
    // them.
    double m_dragStartPosition = 0, m_dragStartX = 0;
    // The same for a vertical drag: the starting value and the y where the finger went down.
    double m_verticalStartValue = 0, m_verticalStartY = 0;
    double m_longPressStartY = 0;
    // The timers are members by value, so they stop and are destroyed together with this object.
    QTimer m_hideTimer;
    QTimer m_speedTimer; // the blink and the rate change share it
    QTimer m_keySeekTimer;
    int m_keySeekDirection = 0;
};
