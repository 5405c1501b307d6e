import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vorna.Base
import Vorna.Sources

// The import sheet: the imported list with its test state per entry.
Item {
    id: root
    property var controller: SourcesViews.sourcesController()
    readonly property var c: controller
    implicitHeight: 480
    implicitWidth: 600

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            ColumnLayout {
                Layout.fillWidth: true
                Label {
                    text: qsTr("添加视频源")
                    font.pointSize: 18
                    font.bold: true
                }
                Label {
                    objectName: "importUrl"
                    visible: root.c.importUrl !== ""
                    text: root.c.importUrl
                    font.pointSize: 10
                    elide: Text.ElideMiddle
                    Layout.fillWidth: true
                }
                Label {
                    objectName: "summary"
                    font.pointSize: 10
                    maximumLineCount: 2
                    text: Trans.fill(qsTr("成功:@success个，选中@add个\n重复:@repat个，错误:@error个"),
                                     { "success": root.c.successCount, "add": root.c.addCount,
                                       "repat": root.c.repeatCount, "error": root.c.errorCount })
                }
            }
            ColumnLayout {
                RowLayout {
                    Layout.alignment: Qt.AlignRight
                    CheckBox {
                        objectName: "selectAll"
                        checked: root.c.successCount === root.c.addCount
                        onClicked: {
                            root.c.addSouresChangeAllState()
                            checked = Qt.binding(function() { return root.c.successCount === root.c.addCount })
                        }
                    }
                    ToolButton {
                        objectName: "retest"
                        visible: root.c.passFinished
                        text: "\u21bb"
                        onClicked: root.c.checkAllAddSource()
                    }
                    ProgressBar {
                        objectName: "progress"
                        visible: !root.c.passFinished
                        implicitWidth: 40
                        from: 0
                        to: Math.max(1, root.c.parsedSources.length)
                        value: root.c.successCount + root.c.errorCount
                    }
                    Button {
                        objectName: "addButton"
                        text: qsTr("添加")
                        onClicked: root.c.confirmAdd()
                    }
                }
                RowLayout {
                    Layout.alignment: Qt.AlignRight
                    CheckBox {
                        objectName: "historySwitch"
                        text: qsTr("浏览记录")
                        checked: !root.c.importNoHistory
                        onClicked: root.c.importNoHistory = !root.c.importNoHistory
                    }
                    CheckBox {
                        objectName: "lockSwitch"
                        text: qsTr("上锁")
                        checked: root.c.importLock
                        onClicked: root.c.importLock = !root.c.importLock
                    }
                }
            }
        }

        ListView {
            id: list
            objectName: "importList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: root.c.parsedSources
            delegate: ItemDelegate {
                id: row
                required property var modelData
                required property int index
                width: ListView.view.width
                onClicked: root.c.toggleEntry(index)
                contentItem: RowLayout {
                    ColumnLayout {
                        Layout.fillWidth: true
                        Label {
                            text: row.modelData.name
                            font.bold: true
                            elide: Text.ElideRight
                            Layout.fillWidth: true
                        }
                        Label {
                            visible: row.modelData.detail !== ""
                            text: row.modelData.detail
                            font.pointSize: 10
                            elide: Text.ElideRight
                            Layout.fillWidth: true
                        }
                    }
                    // none, checking, success, error, add
                    BusyIndicator {
                        visible: row.modelData.state === 1
                        running: visible
                        implicitWidth: 25
                        implicitHeight: 25
                    }
                    CheckBox {
                        visible: row.modelData.state === 2 || row.modelData.state === 4
                        checked: row.modelData.state === 4
                        enabled: false
                    }
                    Label {
                        visible: row.modelData.state === 3
                        text: "\u2715"
                        color: "#d32f2f"
                        font.pixelSize: 20
                    }
                }
            }
        }
    }
}
