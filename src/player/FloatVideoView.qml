import QtQuick
import QtQuick.Controls
import Vorna.Base
import Vorna.Player

// The floating mini player: its own engine, three buttons, dragged within its parent.
Item {
    id: root
    objectName: "floatVideoView"
    // a PlayUrlModel as a map; read only when the player is made
    property var model: ({})
    // the close button; the place that shows the player decides what closing means
    signal close()
    readonly property real side: Math.min(Window.width > 0 ? Window.width : 800, Window.height > 0 ? Window.height : 600)
    readonly property alias adapter: fs.adapter
    anchors.fill: parent

    FloatVideoState {
        id: fs
        model: root.model || ({})
    }

    Rectangle {
        id: card
        objectName: "floatCard"
        x: 0
        y: 100
        width: column.width + 16
        height: column.height + 16
        radius: 8
        color: AppTheme.secondaryContainer
        border.width: 1
        border.color: Qt.rgba(AppTheme.onSurface.r, AppTheme.onSurface.g, AppTheme.onSurface.b, 0.2)

        // Drags the card within the parent; taps on the picture stop here and
        // never reach the page behind the card.
        MouseArea {
            objectName: "floatDragArea"
            anchors.fill: parent
            drag.target: card
            drag.smoothed: false
            drag.minimumX: 0
            drag.maximumX: Math.max(0, root.width - card.width)
            drag.minimumY: 0
            drag.maximumY: Math.max(0, root.height - card.height)
        }

        Column {
            id: column
            anchors.centerIn: parent
            PlayerAdapterView {
                width: root.side * 2 / 3
                height: 0.6 * root.side * 2 / 3
                adapter: fs.adapter
                type: "float"
            }
            Row {
                anchors.right: parent.right
                width: 200
                spacing: (200 - 3 * 46) / 2
                PlayerIconButton {
                    objectName: "floatClose"
                    size: 34; tint: AppTheme.onSecondaryContainer; glyph: "\ue5cd"
                    onClicked: root.close()
                }
                PlayerIconButton {
                    objectName: "floatPlayPause"
                    size: 34; tint: AppTheme.onSecondaryContainer
                    glyph: fs.adapter.playing ? "\ue034" : "\ue037"
                    onClicked: fs.adapter.playOrPause()
                }
                PlayerIconButton {
                    objectName: "floatFullScreen"
                    size: 34; tint: AppTheme.onSecondaryContainer; glyph: "\ue5d0"
                    onClicked: fs.adapter.toggleFullscreen()
                }
            }
        }
    }
}
