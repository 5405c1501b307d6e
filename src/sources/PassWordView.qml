import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vorna.Base
import Vorna.Sources

// The lock pad. `pad` is the PassWordView object behind it.
Pane {
    id: root
    property var pad
    property int overlayId: 0
    padding: 20
    focus: true

    ColumnLayout {
        spacing: 16

        Label {
            visible: root.pad && root.pad.title !== ""
            text: root.pad ? qsTr(root.pad.title) : ""
            font.pixelSize: 18
            font.bold: true
            Layout.alignment: Qt.AlignHCenter
        }

        GridLayout {
            columns: 2
            rowSpacing: 12
            columnSpacing: 12
            Layout.alignment: Qt.AlignHCenter
            Repeater {
                model: [{ "digit": 1, "colour": "#e53935" }, { "digit": 2, "colour": "#1e88e5" },
                        { "digit": 3, "colour": "#43a047" }, { "digit": 4, "colour": "#fdd835" }]
                delegate: Button {
                    id: key
                    required property var modelData
                    objectName: "padKey" + modelData.digit
                    implicitWidth: 72
                    implicitHeight: 72
                    focusPolicy: Qt.StrongFocus
                    focus: modelData.digit === 1
                    background: Rectangle {
                        radius: 12
                        color: key.modelData.colour
                        border.width: key.activeFocus ? 3 : 0
                        border.color: AppTheme.primary
                    }
                    onClicked: root.pad.press(modelData.digit)
                }
            }
        }

        Label {
            visible: root.pad && root.pad.isSet
            text: qsTr("密码为") + "：" + (root.pad ? root.pad.maskedText : "")
            Layout.alignment: Qt.AlignHCenter
        }
        Button {
            objectName: "padConfirm"
            visible: root.pad && root.pad.isSet
            text: qsTr("确定")
            Layout.alignment: Qt.AlignHCenter
            onClicked: root.pad.confirm()
        }
    }
}
