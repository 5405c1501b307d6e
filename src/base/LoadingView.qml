import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A centred spinner whose colour moves between two random colours.
Item {
    id: root
    implicitWidth: 48
    implicitHeight: 48
    property color from: Qt.rgba(Math.random(), Math.random(), Math.random(), 0.8)
    property color to: Qt.rgba(Math.random(), Math.random(), Math.random(), 0.8)

    BusyIndicator {
        id: spinner
        anchors.centerIn: parent
        running: root.visible
        Material.accent: tint.color
    }
    Item {
        id: tint
        property color color: root.from
        SequentialAnimation on color {
            running: root.visible
            loops: Animation.Infinite
            ColorAnimation { from: root.from; to: root.to; duration: 500 }
        }
    }
}
