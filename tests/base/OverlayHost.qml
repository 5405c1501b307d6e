import QtQuick
import QtQuick.Controls
import Vorna.Base

ApplicationWindow {
    width: 480; height: 600; visible: true
    StackView {
        id: stack
        objectName: "navigator"
        anchors.fill: parent
        focus: true
        initialItem: Rectangle { objectName: "page"; color: "white" }
    }
    OverlayLayer { objectName: "overlayLayer" }
}
