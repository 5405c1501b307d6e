import QtQuick
import Vorna.Base
import Vorna.Controls

// An icon with a text beside it, as a button.
FButton {
    id: root
    property string iconName: ""
    property real iconSize: 24
    property color textColor: AppTheme.onSurface
    property real fontSize: 14
    radius: 4
    inset: 8
    Row {
        spacing: 4
        FIcon { name: root.iconName; size: root.iconSize; color: root.textColor; anchors.verticalCenter: parent.verticalCenter }
        Text {
            text: root.text
            color: root.textColor
            font.pixelSize: root.fontSize
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
