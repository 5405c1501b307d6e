/*
 * Declares the settings sheet's state object for QML. The player, the page type, the wheel
 * selection and the derived texts all notify through changed, so one emission refreshes every
 * binding. The skip-length wheel offers 0 to 300 seconds.
 */
#pragma once
#include "player/media_kit_player_adapter.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>

// The player settings sheet: the full-screen fit and the skip length.
class PlayerControllSettingState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MediaKitPlayerAdapter *player READ player WRITE setPlayer NOTIFY changed)
    Q_PROPERTY(int settingType READ settingType NOTIFY changed)
    Q_PROPERTY(int selectedSeconds READ selectedSeconds WRITE setSelectedSeconds NOTIFY changed)
    Q_PROPERTY(int fastForwardTime READ fastForwardTime NOTIFY changed)
    Q_PROPERTY(QString fitText READ fitText NOTIFY changed)
    Q_PROPERTY(int wheelItemCount READ wheelItemCount CONSTANT)
public:
    // None is the main page and FastForward is the skip-length picker; m_type stores one of these
    // as an int.
    enum PlayerSettingType { None = 0, FastForward = 1 };
    Q_ENUM(PlayerSettingType)
    static constexpr int kWheelItems = 301;
    // Presentation tag used both to open the sheet and to dismiss it later.
    static constexpr const char *kTag = "playerSetting";

    explicit PlayerControllSettingState(QObject *parent = nullptr);

    MediaKitPlayerAdapter *player() const { return m_player.data(); }
    void setPlayer(MediaKitPlayerAdapter *player);
    int settingType() const { return m_type; }
    int selectedSeconds() const { return m_selected; }
    void setSelectedSeconds(int seconds);
    int fastForwardTime() const;
    QString fitText() const;
    static int wheelItemCount() { return kWheelItems; }
    // The wheel's first item for the stored length (the wheel ends at 300).
    Q_INVOKABLE int wheelStartIndex() const;
    Q_INVOKABLE QString wheelItemText(int index) const;

    Q_INVOKABLE void cycleFit();
    Q_INVOKABLE void showPicker();
    Q_INVOKABLE void back();
    Q_INVOKABLE void confirm();

    // Opens a new sheet for `player` at the right edge.
    Q_INVOKABLE static void show(MediaKitPlayerAdapter *player);

Q_SIGNALS:
    void changed();
    void closeRequested();

private:
    // Guarded: fitText and cycleFit see null once the player is destroyed.
    QPointer<MediaKitPlayerAdapter> m_player;
    int m_type = None;
    // Wheel index picked in the picker; confirm stores it.
    int m_selected = 0;
};
