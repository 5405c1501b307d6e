import QtQuick
import QtQuick.Controls
import Vorna.Base
import Vorna.Player

// The full-screen overlay's side sheet: rate, source and settings.
Item {
    id: root
    property var player
    property var state
    implicitWidth: 320
    implicitHeight: column.implicitHeight + 36

    Column {
        id: column
        anchors { fill: parent; margins: 18 }
        spacing: 8
        Row {
            spacing: 8
            Text {
                text: qsTr("倍速") + "：" + (root.player ? root.player.rate.toFixed(1) : "1.0")
                font.pixelSize: 24; padding: 6
                color: AppTheme.onSurface
            }
            PlayerTextButton { text: "+"; radius: 10; focus: true; onClicked: root.state.changeSpeed(true) }
            PlayerTextButton { text: "−"; radius: 10; onClicked: root.state.changeSpeed(false) }
        }
        PlayerTextButton {
            visible: root.player && root.player.detailController !== null
            text: root.state ? root.state.currentSourceName() : ""
            onClicked: root.state.openSources()
        }
        PlayerTextButton {
            text: qsTr("设置")
            onClicked: root.state.showSettings()
        }
    }
}
