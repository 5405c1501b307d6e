import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vorna.Base
import Vorna.Sources

// Edits one installed source; nothing is stored before "保存".
Page {
    id: page
    objectName: "videoHostEditView"
    // the source's address when the editor opened
    property string sourceApi
    readonly property var c: SourcesViews.editController(sourceApi)
    property bool passwordSet: SourcesViews.hasPassword()

    header: ToolBar {
        RowLayout {
            anchors.fill: parent
            ToolButton {
                text: "\u2190"
                onClicked: FNavigation.popPage()
            }
            Label {
                text: qsTr("编辑源")
                font.bold: true
                Layout.fillWidth: true
            }
        }
    }

    component Field: ColumnLayout {
        id: field
        property string label
        property string value
        signal edited(string text)
        Layout.fillWidth: true
        Label { text: field.label }
        RowLayout {
            Layout.fillWidth: true
            TextField {
                Layout.fillWidth: true
                text: field.value
                onTextEdited: field.edited(text)
            }
            ToolButton {
                visible: !Toast.tvMode
                text: qsTr("粘贴")
                onClicked: field.edited(Toast.clipboardText())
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
            spacing: 10

            Field { label: qsTr("名称"); value: page.c.name; onEdited: (t) => page.c.name = t }
            Field { objectName: "apiField"; label: qsTr("链接"); value: page.c.api; onEdited: (t) => page.c.api = t }
            Field { label: qsTr("备注"); value: page.c.remark; onEdited: (t) => page.c.remark = t }
            Field { label: "userAgent"; value: page.c.userAgent; onEdited: (t) => page.c.userAgent = t }
            Field {
                visible: page.c.isScript
                label: qsTr("网站")
                value: page.c.webSite
                onEdited: (t) => page.c.webSite = t
            }
            CheckBox {
                text: qsTr("上锁")
                checked: page.c.isLock
                onClicked: page.c.isLock = checked
            }
            Button {
                visible: page.c.isLock
                text: page.passwordSet ? qsTr("修改密码") : qsTr("设置密码")
                onClicked: {
                    const setNew = function() {
                        SourcesViews.showPassWordView(true, "", function(ok) {
                            page.passwordSet = SourcesViews.hasPassword()
                        })
                    }
                    if (SourcesViews.hasPassword())
                        SourcesViews.showPassWordView(false, qsTr("验证密码"), function(ok) { if (ok) setNew() })
                    else
                        setNew()
                }
            }
            CheckBox {
                text: qsTr("浏览记录")
                checked: !page.c.noHistory
                onClicked: page.c.noHistory = !checked
            }
            Button {
                objectName: "saveButton"
                Layout.fillWidth: true
                font.pointSize: 18
                font.bold: true
                text: qsTr("保存")
                onClicked: if (page.c.save()) FNavigation.popPage()
            }
        }
    }
}
