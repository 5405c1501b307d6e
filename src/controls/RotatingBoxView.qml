import QtQuick
import QtQuick.Shapes

// Turns its child once a second while it started turning; the default child is the
// playing ring. Later changes of `turning` neither start nor stop it.
Item {
    id: root
    property bool turning: false
    default property alias child: box.data
    implicitWidth: box.childrenRect.width > 0 ? box.childrenRect.width : 14
    implicitHeight: box.childrenRect.height > 0 ? box.childrenRect.height : 14
    readonly property bool running: spin.running

    Item {
        id: box
        anchors.fill: parent
        RotationAnimator on rotation {
            id: spin
            from: 0; to: 360; duration: 1000
            loops: Animation.Infinite
            running: false
        }
    }
    Component.onCompleted: if (turning) spin.start()
}
