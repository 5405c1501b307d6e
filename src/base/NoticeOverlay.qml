import QtQuick
import Vorna.Base

// A notice at the top of the window (success or error look); it does not block input.
Item {
    id: root
    property int overlayId: 0
    property bool closable: true
    property string text
    property bool success: true
    anchors.fill: parent

    Rectangle {
        anchors.top: parent.top
        anchors.topMargin: 12
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(row.implicitWidth + 32, root.width - 24)
        height: row.implicitHeight + 24
        radius: 10
        color: AppTheme.surface
        border.color: root.success ? "#2e7d32" : "#c62828"
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            Text {
                text: root.success ? "\ue86c" : "\ue000"
                font.family: "Material Icons"
                font.pixelSize: 20
                color: root.success ? "#2e7d32" : "#c62828"
            }
            Text {
                objectName: "noticeText"
                text: root.text
                color: AppTheme.onSurface
                font.pixelSize: 14
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
