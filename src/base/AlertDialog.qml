import QtQuick
import QtQuick.Controls
import Vorna.Base

// An alert: title, optional content, one text button per entry; a button closes it with its index.
ModalFrame {
    id: root
    property string title
    property string content
    property var buttonTexts: []

    DialogBox {
        maxWidth: 360
        Text {
            objectName: "alertTitle"
            width: parent.width
            text: root.title
            wrapMode: Text.Wrap
            font.pixelSize: 18
            font.bold: true
            color: AppTheme.onSurface
        }
        Text {
            objectName: "alertContent"
            width: parent.width
            visible: root.content.length > 0
            text: root.content
            wrapMode: Text.Wrap
            font.pixelSize: 14
            color: AppTheme.onSurface
        }
        Row {
            anchors.right: parent.right
            spacing: 4
            Repeater {
                model: root.buttonTexts
                delegate: Button {
                    required property int index
                    required property string modelData
                    objectName: "alertButton" + index
                    flat: true
                    text: qsTr(modelData)
                    focus: index === root.buttonTexts.length - 1
                    onClicked: Toast.finish(root.overlayId, index)
                }
            }
        }
    }
}
