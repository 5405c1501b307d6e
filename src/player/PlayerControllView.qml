import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Controls.Material
import Vorna.Base
import Vorna.Player

// The control layer over a player surface: gestures, bars, buttons and, in
// full screen, the keys of a keyboard or remote control.
FocusScope {
    id: root
    objectName: "playerControllView"
    property MediaKitPlayerAdapter player
    property bool isFullScreen: false
    readonly property alias controls: st
    readonly property color bg: Qt.rgba(AppTheme.surface.r, AppTheme.surface.g, AppTheme.surface.b, 0.6)
    readonly property color fg: AppTheme.onSurface
    readonly property bool hasDetail: player !== null && player.detailController !== null
    readonly property bool hasLive: player !== null && player.liveController !== null
    anchors.fill: parent
    focus: isFullScreen

    PlayerControllState {
        id: st
        player: root.player
        isFullScreen: root.isFullScreen
        onSheetClosed: root.forceActiveFocus()
    }

    component Fade: Item {
        property bool shown: false
        opacity: shown ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 400; easing.type: Easing.OutCubic } }
    }

    // Taps, long press and drags over the whole surface.
    MouseArea {
        id: gestures
        objectName: "gestureArea"
        anchors.fill: parent
        property real sx: 0
        property real sy: 0
        property string mode: ""
        property bool leftHalf: false
        Timer { id: longTimer; interval: 500; onTriggered: { gestures.mode = "long"; st.longPressRecognised() } }
        Timer { id: tapTimer; interval: 250; onTriggered: st.tap() }
        onPressed: (m) => {
            sx = m.x; sy = m.y; mode = ""
            st.longPressStart(m.y)
            longTimer.restart()
        }
        onPositionChanged: (m) => {
            if (mode === "long") { st.longPressMove(m.y); return }
            if (mode === "") {
                const dx = m.x - sx, dy = m.y - sy
                if (Math.abs(dx) < 10 && Math.abs(dy) < 10)
                    return
                longTimer.stop()
                if (Math.abs(dx) >= Math.abs(dy)) {
                    mode = "h"
                    st.horizontalDragStart(sx)
                } else {
                    mode = "v"
                    leftHalf = sx < width / 2
                    st.verticalDragStart(leftHalf, sy)
                }
            }
            if (mode === "h")
                st.horizontalDragUpdate(m.x, m.y)
            else if (mode === "v")
                st.verticalDragUpdate(leftHalf, m.y)
        }
        onReleased: {
            longTimer.stop()
            if (mode === "long") st.longPressEnd()
            else if (mode === "h") st.horizontalDragEnd()
            else if (mode === "v") st.verticalDragEnd(leftHalf)
            else if (tapTimer.running) { tapTimer.stop(); st.doubleTap() }
            else tapTimer.start()
            mode = ""
        }
        onCanceled: {
            longTimer.stop()
            if (mode === "long") st.longPressEnd()
            else if (mode === "h") st.horizontalDragCancel()
            else if (mode === "v") st.verticalDragEnd(leftHalf)
            mode = ""
        }
    }

    // Top bar
    Fade {
        id: topBar
        objectName: "topBar"
        shown: st.showControls
        anchors { top: parent.top; left: parent.left; right: parent.right }
        height: topColumn.implicitHeight
        Column {
            id: topColumn
            width: parent.width
            Rectangle {
                visible: root.isFullScreen
                width: parent.width
                height: 44
                radius: 8
                color: root.bg
                RowLayout {
                    anchors { fill: parent; leftMargin: 8; rightMargin: 18 }
                    PlayerIconButton { glyph: "\ue5c4"; tint: root.fg; onClicked: root.player.toggleFullscreen() }
                    Text {
                        text: root.player ? root.player.progressKey : ""
                        color: root.fg; font.pixelSize: 14; font.bold: true
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                    PlayerTextButton {
                        objectName: "settingsButton"
                        text: qsTr("设置")
                        onClicked: st.showSettings()
                    }
                    Text {
                        text: st.showControls ? Qt.formatTime(new Date(), "HH:mm") : ""
                        color: root.fg; font.pixelSize: 14; font.bold: true
                    }
                }
            }
            Text {
                objectName: "resolutionText"
                x: root.isFullScreen ? 8 : 38
                topPadding: 8
                color: AppTheme.primary
                font.pixelSize: 14; font.bold: true
                text: qsTr("分辨率") + ":" + (root.player ? Math.round(root.player.videoSize.width) : 0)
                      + " x " + (root.player ? Math.round(root.player.videoSize.height) : 0)
            }
        }
    }

    // Bottom bar
    Fade {
        id: bottomBar
        objectName: "bottomBar"
        shown: st.showControls
        anchors { bottom: parent.bottom; left: parent.left; right: parent.right; leftMargin: 18; rightMargin: 18; bottomMargin: 8 }
        height: 48
        Rectangle {
            anchors.fill: parent
            radius: 8
            color: root.bg
            RowLayout {
                anchors { fill: parent; leftMargin: 8; rightMargin: 8 }
                Text {
                    color: root.fg; font.bold: true
                    text: root.player ? st.formatTime(root.player.position) + " / "
                                        + st.formatTime(root.player.duration - root.player.position) : ""
                }
                Item {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    readonly property int shownValue: root.player ? st.progressValue(st.seekTarget, root.player.position, root.player.duration) : -1
                    Slider {
                        id: progress
                        objectName: "progressBar"
                        anchors.fill: parent
                        visible: parent.shownValue >= 0
                        enabled: !st.isLock
                        from: 0
                        to: root.player && root.player.duration > 0 ? root.player.duration : 1
                        value: parent.shownValue
                        onPressedChanged: if (!pressed) st.progressSeek(value)
                        background: Rectangle {
                            x: progress.leftPadding
                            y: progress.topPadding + progress.availableHeight / 2 - height / 2
                            width: progress.availableWidth
                            height: 3
                            radius: 1.5
                            color: Qt.rgba(1, 1, 1, 0.24)
                            Rectangle {
                                width: root.player && root.player.duration > 0
                                       ? Math.min(1, root.player.buffer / root.player.duration) * parent.width : 0
                                height: parent.height; radius: 1.5
                                color: Qt.rgba(1, 1, 1, 0.74)
                            }
                            Rectangle {
                                width: progress.visualPosition * parent.width
                                height: parent.height; radius: 1.5
                                color: AppTheme.primary
                            }
                        }
                        handle: Rectangle {
                            x: progress.leftPadding + progress.visualPosition * (progress.availableWidth - width)
                            y: progress.topPadding + progress.availableHeight / 2 - height / 2
                            width: 12; height: 12; radius: 6
                            color: AppTheme.primary
                        }
                    }
                }
                PlayerTextButton {
                    visible: root.isFullScreen && root.hasDetail
                    text: st.currentSourceName()
                    onClicked: st.openSources()
                }
                PlayerTextButton {
                    visible: root.isFullScreen && (root.hasDetail || root.hasLive)
                    text: qsTr("选集")
                    onClicked: st.openPicker()
                }
                PlayerIconButton {
                    objectName: "playPauseButton"
                    size: 32; tint: root.fg
                    glyph: root.player && root.player.playing ? "\ue034" : "\ue037"
                    onClicked: root.player.playOrPause()
                }
                PlayerIconButton {
                    objectName: "fullScreenButton"
                    size: 32; tint: root.fg
                    glyph: root.isFullScreen ? "\ue5d1" : "\ue5d0"
                    onClicked: root.player.toggleFullscreen()
                }
            }
        }
    }

    // Lock button (full screen)
    Fade {
        shown: root.isFullScreen && st.showLock
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 40; height: 40
        Rectangle {
            anchors.fill: parent
            radius: 20
            color: root.bg
            PlayerIconButton {
                objectName: "lockButton"
                anchors.centerIn: parent
                size: 22; tint: root.fg
                glyph: st.isLock ? "\ue897" : "\ue898"
                onClicked: st.toggleLock()
            }
        }
    }

    // Fast-play indicator
    Rectangle {
        anchors { top: parent.top; topMargin: 40; horizontalCenter: parent.horizontalCenter }
        width: speedRow.implicitWidth + 24; height: 28
        radius: 12
        color: root.bg
        opacity: st.speedHudBlink ? 0.9 : st.speedHudOpacity
        visible: opacity > 0
        Row {
            id: speedRow
            anchors.centerIn: parent
            Text { text: "\ue01f"; font.family: "Material Icons"; font.pixelSize: 13; color: root.fg }
            Text { text: "  " + st.longPressSpeed.toFixed(1); font.pixelSize: 12; font.bold: true; color: root.fg }
        }
    }

    // Right column
    Fade {
        shown: st.showControls
        anchors { right: parent.right; rightMargin: 4; verticalCenter: parent.verticalCenter }
        width: rightRow.implicitWidth
        height: rightRow.implicitHeight
        Row {
            id: rightRow
            spacing: 28
            Column {
                visible: root.isFullScreen && root.hasDetail
                anchors.verticalCenter: parent.verticalCenter
                spacing: 28
                PlayerTextButton { text: qsTr("上一集"); fill: root.bg; onClicked: st.playPre() }
                PlayerTextButton { text: qsTr("下一集"); fill: root.bg; onClicked: st.playNext() }
            }
            Rectangle {
                width: 40
                height: speedColumn.implicitHeight
                radius: 10
                color: root.bg
                Column {
                    id: speedColumn
                    width: parent.width
                    PlayerIconButton { size: 20; tint: root.fg; glyph: "\ue145"; anchors.horizontalCenter: parent.horizontalCenter; onClicked: st.changeSpeed(true) }
                    Text {
                        objectName: "rateText"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "x " + (root.player ? root.player.rate.toFixed(1) : "1.0")
                        font.pixelSize: 12; font.bold: true; color: root.fg
                    }
                    PlayerIconButton { size: 20; tint: root.fg; glyph: "\ue15b"; anchors.horizontalCenter: parent.horizontalCenter; onClicked: st.changeSpeed(false) }
                }
            }
        }
    }

    // Loading indicator
    BusyIndicator {
        anchors.centerIn: parent
        width: 60; height: 60
        running: root.player !== null && root.player.buffering
        visible: running
        Material.accent: AppTheme.primary
    }

    // Seek indicator
    Rectangle {
        objectName: "seekIndicator"
        anchors.centerIn: parent
        visible: st.seekTarget >= 1
        radius: 4
        color: root.bg
        width: seekText.implicitWidth + 16
        height: seekText.implicitHeight + 16
        Text {
            id: seekText
            anchors.centerIn: parent
            text: st.formatTime(st.seekTarget) + " / " + (root.player ? st.formatTime(root.player.duration) : "")
            font.pixelSize: 24; font.bold: true; color: root.fg
        }
    }

    // Cancel band
    Rectangle {
        anchors { top: parent.top; left: parent.left; right: parent.right }
        height: root.player && root.player.isFullscreen && st.seekTarget > 0 ? 100 : 0
        visible: height > 0
        color: root.bg
        Text { anchors.centerIn: parent; text: qsTr("滑到这里松手取消"); font.pixelSize: 30; color: root.fg }
    }

    // Skip buttons
    Fade {
        readonly property int seconds: st.showControls ? st.fastForwardTime() : 0
        shown: st.showControls && seconds >= 1 && st.seekTarget <= 1
        anchors.centerIn: parent
        width: skipRow.implicitWidth
        height: skipRow.implicitHeight
        Row {
            id: skipRow
            spacing: root.isFullScreen ? 100 : 60
            PlayerTextButton {
                objectName: "skipBackButton"
                text: "\u00ab " + parent.parent.seconds + "s"
                fill: root.bg; radius: 18
                onClicked: st.skip(false)
            }
            PlayerTextButton {
                objectName: "skipForwardButton"
                text: parent.parent.seconds + "s \u00bb"
                fill: root.bg; radius: 18
                onClicked: st.skip(true)
            }
        }
    }

    // Brightness bar
    ProgressBar {
        anchors { top: parent.top; topMargin: 70; horizontalCenter: parent.horizontalCenter }
        width: 200; height: 10
        visible: st.brightnessHud > 0
        value: st.brightnessHud
    }

    Keys.onPressed: (event) => {
        if (!root.isFullScreen) return
        if (event.isAutoRepeat) { event.accepted = true; return }
        event.accepted = st.keyPressed(event.key)
        root.forceActiveFocus()
    }
    Keys.onReleased: (event) => {
        if (!root.isFullScreen) return
        if (event.isAutoRepeat) { event.accepted = true; return }
        event.accepted = st.keyReleased(event.key)
    }
}
