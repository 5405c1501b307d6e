import QtQuick
import QtQuick.Controls
import Vorna.Base

// The modal progress overlay: only Toast.dismiss closes it.
ModalFrame {
    id: root
    property string message
    closable: false
    scrimOpacity: 0.2

    Rectangle {
        anchors.centerIn: parent
        radius: 10
        color: AppTheme.surface
        width: Math.max(column.implicitWidth, 40) + 36
        height: column.implicitHeight + 36
        // the box takes its own taps
        MouseArea { anchors.fill: parent }
        Column {
            id: column
            anchors.centerIn: parent
            spacing: 8
            BusyIndicator {
                anchors.horizontalCenter: parent.horizontalCenter
                running: true
            }
            Text {
                objectName: "hudMessage"
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.message
                visible: text.length > 0
                color: AppTheme.onSurface
                font.pixelSize: 14
            }
        }
    }
}
