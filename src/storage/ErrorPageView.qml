import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Vorna.Base
import Vorna.Storage

// The log page: recording switch, export and clear. It never lists the entries.
Page {
    id: page
    objectName: "errorPage"
    readonly property var controller: Controllers.get("SettingController")
    title: qsTr("日志")
    background: Rectangle { color: AppTheme.background }

    header: ToolBar {
        RowLayout {
            anchors.fill: parent
            ToolButton {
                text: "\u2190"
                onClicked: FNavigation.popPage()
            }
            Label {
                Layout.fillWidth: true
                text: page.title
                font.pixelSize: 18
                elide: Text.ElideRight
            }
        }
    }

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight
        clip: true
        ColumnLayout {
            id: column
            width: parent.width
            spacing: 0
            Label {
                objectName: "helpText"
                Layout.fillWidth: true
                Layout.margins: 16
                text: qsTr("rzmsydd ")
                color: AppTheme.primary
                wrapMode: Text.Wrap
                maximumLineCount: 99
            }
            SettingSwitchView {
                objectName: "recordSwitch"
                title: qsTr("记录日志")
                subtitle: qsTr("开启后，日志都会记录到本地文件中")
                value: page.controller ? page.controller.setting.isSaveErrorLog : false
                onChanged: function(on) { page.controller.update({ "isSaveErrorLog": on }) }
            }
            SettingItemView {
                objectName: "exportRow"
                title: qsTr("导出日志")
                icon.name: "share"
                onTap: {
                    if (page.controller.hasLogs())
                        saveDialog.open()
                }
            }
            SettingItemView {
                objectName: "clearRow"
                title: qsTr("清空日志")
                onTap: page.controller.clearLog()
            }
        }
    }

    // On this platform the share sheet is a save dialog.
    FileDialog {
        id: saveDialog
        objectName: "saveDialog"
        fileMode: FileDialog.SaveFile
        nameFilters: ["*.txt"]
        onAccepted: page.controller.exportLog(selectedFile)
    }
}
