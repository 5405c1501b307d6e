import QtQuick
import QtQuick.Controls
import Vorna.Base

// One short message; it removes itself after its duration.
Rectangle {
    id: root
    objectName: "toastMessage"
    property alias text: label.text
    property int durationMs: 2000

    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
    width: Math.min(label.implicitWidth + 32, parent ? parent.width : 520)
    height: label.implicitHeight + 20
    radius: 8
    color: Qt.rgba(0, 0, 0, 0.78)

    Text {
        id: label
        anchors.fill: parent
        anchors.margins: 10
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        color: "white"
        font.pixelSize: 14
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    Timer {
        interval: root.durationMs
        running: true
        onTriggered: root.destroy()
    }
}
