import QtQuick
import Vorna.Base

// Base of the modal overlays: a scrim that closes the overlay when tapped (when
// it may be closed), and the back action going to Toast.
FocusScope {
    id: root
    property int overlayId: 0
    property bool closable: true
    property real scrimOpacity: 0.4
    default property alias frameData: holder.data

    anchors.fill: parent
    focus: true

    Rectangle {
        id: scrim
        objectName: "scrim"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, root.scrimOpacity)
    }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: (wheel) => wheel.accepted = true
        onClicked: if (root.closable) Toast.finish(root.overlayId)
    }
    Item {
        id: holder
        anchors.fill: parent
    }

    Keys.onEscapePressed: (event) => { Toast.backPressed(); event.accepted = true }
    Keys.onBackPressed: (event) => { Toast.backPressed(); event.accepted = true }
    Component.onCompleted: forceActiveFocus()
}
