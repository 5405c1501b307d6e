import QtQuick
import Vorna.Player

// A page that embeds a player surface, as the detail and live pages do.
Rectangle {
    id: page
    objectName: "playerTestPage"
    property var adapter
    property int pageId: 0
    color: "black"

    PlayerAdapterView {
        objectName: "embeddedPlayer"
        anchors.centerIn: parent
        width: 480
        height: 270
        adapter: page.adapter
        type: "normal"
    }
}
