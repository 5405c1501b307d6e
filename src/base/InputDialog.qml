import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vorna.Base

// Asks for one text: "确定" closes with it, "取消" with nothing.
ModalFrame {
    id: root
    property string title
    property string tips
    property string value

    DialogBox {
        id: box
        // follows the on-screen keyboard
        anchors.verticalCenterOffset: -Qt.inputMethod.keyboardRectangle.height / 2
        Behavior on anchors.verticalCenterOffset { NumberAnimation { duration: 100 } }

        QrTextFieldView {
            id: field
            objectName: "inputField"
            width: parent.width
            label: root.title
            showPaste: true
            focus: true
            onSubmitted: (text) => root.value = text
            onTextChanged: root.value = text
        }
        Text {
            objectName: "inputTips"
            width: parent.width
            visible: root.tips.length > 0
            text: root.tips
            wrapMode: Text.Wrap
            font.pixelSize: 10
            color: AppTheme.onSurface
        }
        RowLayout {
            width: parent.width
            spacing: 12
            Button {
                objectName: "inputCancel"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: qsTr("取消")
                onClicked: Toast.finish(root.overlayId)
            }
            Button {
                objectName: "inputOk"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                highlighted: true
                text: qsTr("确定")
                onClicked: Toast.finish(root.overlayId, root.value)
            }
        }
    }
    Component.onCompleted: field.field.forceActiveFocus()
}
