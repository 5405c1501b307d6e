import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vorna.Base

// The text-field row of forms and dialogs: phone input in television mode,
// an optional paste button otherwise.
RowLayout {
    id: root
    property string label
    property alias text: textField.text
    property alias field: textField
    property string placeholderText: label
    property bool showPaste: false
    readonly property bool tvMode: Toast.tvMode
    signal submitted(string text)
    signal changed(string text)

    spacing: 8

    ToolButton {
        id: qrButton
        objectName: "qrButton"
        visible: root.tvMode
        text: "\uf206"
        font.family: "Material Icons"
        font.pixelSize: 22
        onClicked: Toast.tvInputQrCode(textField.text, function(result) {
            textField.text = result
            root.submitted(result)
        })
    }

    FocusScope {
        id: wrap
        Layout.fillWidth: true
        implicitHeight: textField.implicitHeight
        focus: true
        // the remote reaches the field here and opens it with select
        activeFocusOnTab: root.tvMode
        Keys.onReturnPressed: textField.forceActiveFocus()
        Keys.onEnterPressed: textField.forceActiveFocus()
        Keys.onSelectPressed: textField.forceActiveFocus()
        Rectangle {
            anchors.fill: parent
            visible: root.tvMode && wrap.activeFocus && !textField.activeFocus
            color: "transparent"
            border.color: AppTheme.focusColor
            border.width: 2
            radius: 4
        }
        TextField {
            id: textField
            objectName: "textField"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            focus: true
            placeholderText: root.placeholderText
            selectByMouse: true
            onTextEdited: root.changed(text)
            onAccepted: root.submitted(text)
        }
    }

    Button {
        id: pasteButton
        objectName: "pasteButton"
        visible: !root.tvMode && root.showPaste
        flat: true
        text: qsTr("粘贴")
        onClicked: textField.text = Toast.clipboardText()
    }
}
