import QtQuick
import QtQuick.Controls
import Vorna.Player

// The full-screen page: the player's own surface moved in, with the full overlay.
Rectangle {
    id: page
    objectName: "playerFullScreenPage"
    property var adapter
    property int pageId: 0
    color: "black"

    Item {
        id: host
        anchors.fill: parent
    }

    PlayerControllView {
        id: overlay
        anchors.fill: parent
        player: page.adapter
        isFullScreen: true
    }

    function giveBack() {
        if (page.adapter && page.adapter.videoController)
            page.adapter.videoController.restoreSurface(host)
    }

    Component.onCompleted: {
        if (page.adapter && page.adapter.videoController)
            page.adapter.videoController.moveSurface(host)
        overlay.forceActiveFocus()
    }
    StackView.onRemoved: giveBack()
    Component.onDestruction: giveBack()
}
