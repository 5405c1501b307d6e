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

    function takeSurface() {
        if (page.adapter && page.adapter.videoController)
            page.adapter.videoController.moveSurface(host)
    }
    function giveBack() {
        if (page.adapter && page.adapter.videoController)
            page.adapter.videoController.restoreSurface(host)
    }

    Component.onCompleted: {
        takeSurface()
        overlay.forceActiveFocus()
    }
    StackView.onActivating: takeSurface()
    // The surface goes home while this page is still in the window: taken out of
    // the window with the page, it would lose its render context and the engine
    // its video output.
    StackView.onDeactivating: giveBack()
    StackView.onDeactivated: giveBack()
    StackView.onRemoved: giveBack()
    Component.onDestruction: giveBack()
}
