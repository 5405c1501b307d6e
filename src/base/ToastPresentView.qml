import QtQuick
import Vorna.Base

// A titled sheet: the title at the left of the title row, a view at its right,
// the body filling the rest. Corner radius 18 on the edge that faces the middle.
Item {
    id: root
    property string title
    property Component rightView
    property var rightViewProperties: ({})
    property Component body
    property var bodyProperties: ({})
    property string roundedEdge: "top" // top, bottom, left or right
    property color color: AppTheme.surface
    property real radius: 18
    readonly property alias bodyItem: bodyLoader.item
    readonly property alias rightItem: rightLoader.item

    implicitWidth: Window.width
    implicitHeight: Window.height * 0.78

    function _apply(item, props) {
        if (!item || !props)
            return
        for (const key in props)
            item[key] = props[key]
    }

    // one rectangle, partly clipped, so only the facing corners are round
    Item {
        anchors.fill: parent
        clip: true
        Rectangle {
            objectName: "sheetBackground"
            color: root.color
            radius: root.radius
            x: root.roundedEdge === "right" ? -root.radius : 0
            y: root.roundedEdge === "bottom" ? -root.radius : 0
            width: root.width + (root.roundedEdge === "left" || root.roundedEdge === "right" ? root.radius : 0)
            height: root.height + (root.roundedEdge === "top" || root.roundedEdge === "bottom" ? root.radius : 0)
        }
    }

    Item {
        id: titleRow
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: Math.max(titleText.visible ? titleText.implicitHeight : 0, rightLoader.item ? rightLoader.item.height : 0)

        Text {
            id: titleText
            objectName: "sheetTitle"
            visible: root.title.length > 0
            text: root.title
            leftPadding: 18
            topPadding: 20
            bottomPadding: 18
            font.pixelSize: 20
            font.bold: true
            color: AppTheme.onSurface
            elide: Text.ElideRight
            width: Math.min(implicitWidth, parent.width - (rightLoader.item ? rightLoader.item.width : 0))
        }
        Loader {
            id: rightLoader
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: root.rightView
            onLoaded: root._apply(item, root.rightViewProperties)
        }
    }

    Loader {
        id: bodyLoader
        anchors.top: titleRow.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        sourceComponent: root.body
        onLoaded: root._apply(item, root.bodyProperties)
    }
}
