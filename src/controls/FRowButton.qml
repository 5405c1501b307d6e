import QtQuick
import QtQuick.Layouts
import Vorna.Base
import Vorna.Controls

// A row of a settings list: the left column and a right view. On television only the
// left part is the button, so a control in the right view takes the focus by itself;
// otherwise the button spans the whole row under the right view.
FocusScope {
    id: root
    default property alias leftPart: leftColumn.data
    property Item rightPart: null
    property color backgroundColor: "transparent"
    property bool tv: ControlsState.isTV
    signal clicked()
    implicitWidth: button.implicitWidth + (tv ? rightHolder.width + 8 : 0)
    implicitHeight: Math.max(button.implicitHeight, rightHolder.height + 16)

    onRightPartChanged: if (rightPart) rightPart.parent = rightHolder

    Rectangle {
        anchors.fill: parent
        visible: root.tv
        color: root.backgroundColor
        radius: 4
    }
    FButton {
        id: button
        objectName: "rowButton"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: root.tv ? rightHolder.left : parent.right
        anchors.rightMargin: root.tv ? 8 : 0
        radius: 4
        inset: 8
        focus: true
        backgroundColor: root.tv ? "transparent" : root.backgroundColor
        onClicked: root.clicked()
        // room on the right for the right view, which lies over the button
        RowLayout {
            spacing: 0
            ColumnLayout {
                id: leftColumn
                Layout.fillWidth: true
                spacing: 2
            }
            Item { implicitWidth: root.tv ? 0 : rightHolder.width + 8 }
        }
    }
    Item {
        id: rightHolder
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: root.rightPart ? root.rightPart.implicitWidth : 0
        height: root.rightPart ? root.rightPart.implicitHeight : 0
    }
}
