import QtQuick
import Qt5Compat.GraphicalEffects
import Vorna.Controls

// A network image through the engine's cache, with a placeholder and a fade-in
// for images that were not there at once.
Item {
    id: root
    property string address: ""
    property int fit: Image.PreserveAspectCrop   // or Image.PreserveAspectFit
    property real radius: 0
    property real aspectRatio: 0                 // 0: none
    readonly property alias status: image.status
    readonly property bool showsPlaceholder: placeholder.visible

    implicitWidth: 100
    implicitHeight: aspectRatio > 0 ? width / aspectRatio : 100

    ImagePlaceholder {
        id: placeholder
        anchors.fill: parent
        radius: root.radius
        visible: root.address === "" || image.status !== Image.Ready
    }
    Image {
        id: image
        anchors.fill: parent
        visible: root.address !== "" && status === Image.Ready && !mask.visible
        source: root.address
        asynchronous: true
        cache: true
        fillMode: root.fit
        sourceSize.width: Math.max(1, root.width * 2)
        opacity: 0
        property bool wasLoading: false
        onSourceChanged: { fade.stop(); opacity = 0; wasLoading = false }
        onStatusChanged: {
            if (status === Image.Loading) {
                wasLoading = true
            } else if (status === Image.Ready) {
                if (wasLoading) fade.restart()
                else opacity = 1
            } else {
                fade.stop()
                opacity = 0
            }
        }
        Component.onCompleted: if (status === Image.Ready) opacity = 1
        NumberAnimation { id: fade; target: image; property: "opacity"; from: 0; to: 1; duration: 1000 }
    }
    OpacityMask {
        id: mask
        anchors.fill: parent
        visible: root.radius > 0 && image.status === Image.Ready && root.address !== ""
        source: image
        opacity: image.opacity
        maskSource: Rectangle { width: root.width; height: root.height; radius: root.radius; visible: false }
    }
}
