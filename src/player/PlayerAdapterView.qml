import QtQuick
import QtQuick.Controls
import Vorna.Player

// A player's surface: the video, and the control overlay for the normal type.
Rectangle {
    id: root
    objectName: "playerAdapterView"
    property MediaKitPlayerAdapter adapter
    // "normal", "float" or "live"
    property string type: "normal"
    color: "black"
    clip: true

    Item {
        id: home
        anchors.fill: parent
        MpvVideoItem {
            id: video
            objectName: "videoSurface"
            controller: root.adapter ? root.adapter.videoController : null
        }
    }

    Label {
        anchors.centerIn: parent
        visible: video.videoUnavailable
        color: "white"
        text: qsTr("视频无法显示")
    }

    Loader {
        anchors.fill: parent
        active: root.type === "normal" && root.adapter !== null
        sourceComponent: PlayerControllView {
            player: root.adapter
            isFullScreen: false
        }
    }
}
