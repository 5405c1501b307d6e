import QtQuick
import Vorna.Base

// A sheet or other content at an alignment; fades in when centred and slides in
// from its edge otherwise. With `framed` it is the titled sheet.
ModalFrame {
    id: root
    property url content
    property var contentProperties: ({})
    property bool asDialog: false
    property int alignment: Toast.BottomCenter
    property bool framed: false
    property real backgroundOpacity: 1.0
    property real heightScale: 0.78
    property real widthScale: 1.0
    property string leftTitle
    property url topRightView
    property var topRightProperties: ({})
    readonly property alias contentItem: box.inner
    readonly property alias sheet: box.sheet
    scrimOpacity: 0.3

    readonly property bool _centred: alignment === Toast.Center
    readonly property string _edge: alignment === Toast.CenterRight ? "left"
                                  : alignment === Toast.TopCenter ? "bottom" : "top"

    function _give(item) {
        if (item && item.hasOwnProperty("overlayId"))
            item.overlayId = root.overlayId
    }

    Item {
        id: box
        objectName: "presentBox"
        property Item inner: root.framed ? (frameLoader.item ? frameLoader.item.bodyItem : null) : plainLoader.item
        property Item sheet: frameLoader.item
        width: root.framed ? root.width * root.widthScale : plainLoader.width
        height: root.framed ? root.height * root.heightScale : plainLoader.height

        anchors.horizontalCenter: (root.alignment === Toast.BottomCenter || root.alignment === Toast.TopCenter
                                   || root._centred) ? parent.horizontalCenter : undefined
        anchors.verticalCenter: (root._centred || root.alignment === Toast.CenterRight
                                 || root.alignment === Toast.CenterLeft) ? parent.verticalCenter : undefined
        anchors.bottom: root.alignment === Toast.BottomCenter ? parent.bottom : undefined
        anchors.top: root.alignment === Toast.TopCenter ? parent.top : undefined
        anchors.right: root.alignment === Toast.CenterRight ? parent.right : undefined
        anchors.left: root.alignment === Toast.CenterLeft ? parent.left : undefined

        transform: Translate { id: shift }
        opacity: 1

        // the box takes its own taps
        MouseArea { anchors.fill: parent }

        Loader {
            id: plainLoader
            active: !root.framed
            Component.onCompleted: if (!root.framed) setSource(root.content, root.contentProperties)
            onLoaded: root._give(item)
        }
        Loader {
            id: frameLoader
            active: root.framed
            anchors.fill: parent
            sourceComponent: ToastPresentView {
                title: root.leftTitle
                roundedEdge: root._edge
                color: Qt.rgba(AppTheme.surface.r, AppTheme.surface.g, AppTheme.surface.b, root.backgroundOpacity)
                body: root.framed ? Qt.createComponent(root.content) : null
                bodyProperties: root.contentProperties
                rightView: root.framed && root.topRightView.toString().length > 0 ? Qt.createComponent(root.topRightView) : null
                rightViewProperties: root.topRightProperties
                onBodyItemChanged: root._give(bodyItem)
            }
        }
    }

    ParallelAnimation {
        running: true
        NumberAnimation {
            target: box; property: "opacity"; from: root._centred ? 0 : 1; to: 1; duration: 200
        }
        NumberAnimation {
            target: shift; property: "x"; duration: 220; easing.type: Easing.OutCubic; to: 0
            from: root.alignment === Toast.CenterRight ? box.width : root.alignment === Toast.CenterLeft ? -box.width : 0
        }
        NumberAnimation {
            target: shift; property: "y"; duration: 220; easing.type: Easing.OutCubic; to: 0
            from: root.alignment === Toast.BottomCenter ? box.height : root.alignment === Toast.TopCenter ? -box.height : 0
        }
    }
}
