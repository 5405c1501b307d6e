import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vorna.Base
import Vorna.Sources

// Adds one video source by name and address.
Page {
    id: page
    objectName: "addSingleSourceView"
    property bool isVideo: true
    readonly property var controller: SourcesViews.singleSourceController()
    title: page.isVideo ? qsTr("添加视频源") : qsTr("添加直播源")

    header: ToolBar {
        RowLayout {
            anchors.fill: parent
            ToolButton {
                text: "\u2190"
                onClicked: FNavigation.popPage()
            }
            Label {
                text: page.title
                font.bold: true
                Layout.fillWidth: true
            }
        }
    }

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + 32
        ColumnLayout {
            id: column
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 12

            RowLayout {
                Layout.fillWidth: true
                TextField {
                    id: nameField
                    objectName: "nameField"
                    Layout.fillWidth: true
                    placeholderText: qsTr("请输入源名称")
                    text: page.controller.name
                    onTextEdited: page.controller.name = text
                }
                ToolButton {
                    visible: !Toast.tvMode
                    text: qsTr("粘贴")
                    onClicked: page.controller.name = Toast.clipboardText()
                }
            }
            RowLayout {
                Layout.fillWidth: true
                TextField {
                    objectName: "urlField"
                    Layout.fillWidth: true
                    placeholderText: qsTr("请输入源地址")
                    text: page.controller.url
                    onTextEdited: page.controller.url = text
                }
                ToolButton {
                    visible: !Toast.tvMode
                    text: qsTr("粘贴")
                    onClicked: page.controller.url = Toast.clipboardText()
                }
            }
            Flow {
                Layout.fillWidth: true
                spacing: 12
                CheckBox {
                    text: qsTr("放入首位")
                    checked: page.controller.putFirst
                    onClicked: page.controller.putFirst = checked
                }
                CheckBox {
                    visible: page.isVideo
                    text: qsTr("上锁")
                    checked: page.controller.isLock
                    onClicked: page.controller.isLock = checked
                }
                CheckBox {
                    visible: page.isVideo
                    text: qsTr("浏览记录")
                    checked: !page.controller.noHistory
                    onClicked: page.controller.noHistory = !checked
                }
            }
            Button {
                objectName: "saveButton"
                Layout.fillWidth: true
                text: qsTr("添加")
                onClicked: {
                    page.forceActiveFocus()
                    page.controller.saveSource()
                }
            }
        }
    }
}
