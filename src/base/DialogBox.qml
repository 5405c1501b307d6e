import QtQuick
import Vorna.Base

// The box of the centred dialogs: surface colour, radius 10, a soft shadow, margin 18.
Item {
    id: root
    default property alias boxData: column.data
    property real maxWidth: 420
    property real padding: 18

    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 36 : maxWidth, maxWidth)
    // a dialog taller than the window scrolls
    height: Math.min(column.implicitHeight + 2 * padding, parent ? parent.height - 36 : column.implicitHeight + 2 * padding)

    Rectangle {
        // a stand-in for the blurred shadow
        anchors.fill: parent
        anchors.margins: -2
        anchors.topMargin: -1
        anchors.bottomMargin: -4
        radius: 12
        color: Qt.rgba(AppTheme.onSurface.r, AppTheme.onSurface.g, AppTheme.onSurface.b, 0.12)
    }
    Rectangle {
        anchors.fill: parent
        radius: 10
        color: AppTheme.surface
    }
    // the box takes its own taps
    MouseArea { anchors.fill: parent }
    Flickable {
        anchors.fill: parent
        anchors.margins: root.padding
        clip: contentHeight > height
        contentWidth: width
        contentHeight: column.implicitHeight
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: column
            width: parent.width
            spacing: 12
        }
    }
}
