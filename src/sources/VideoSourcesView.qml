import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Vorna.Base
import Vorna.Sources

// The source management page: installed sources and subscriptions.
Page {
    id: page
    objectName: "videoSourcesView"
    readonly property var c: SourcesViews.sourcesController()
    readonly property bool tv: Toast.tvMode
    // 0 none, 1 delete (manage), 2 export
    readonly property int mode: c.managerState

    header: ToolBar {
        RowLayout {
            anchors.fill: parent
            ToolButton {
                text: "\u2190"
                onClicked: FNavigation.popPage()
            }
            TabBar {
                id: tabs
                Layout.fillWidth: true
                TabButton { text: qsTr("视频源") }
                TabButton { text: qsTr("订阅") }
            }
            // actions
            ToolButton {
                objectName: "moreButton"
                visible: page.mode === 0
                text: "\u22ee"
                onClicked: moreMenu.open()
                Menu {
                    id: moreMenu
                    MenuItem {
                        height: 48
                        text: qsTr("管理")
                        onTriggered: page.c.managerState = 1
                    }
                    MenuItem {
                        height: 48
                        text: qsTr("添加单个源")
                        onTriggered: SourcesViews.pushSingleSourcePage()
                    }
                    MenuItem {
                        height: 48
                        text: qsTr("添加源列表")
                        onTriggered: Toast.inputDialog(qsTr("请输入源列表链接"), "", function(text) {
                            if (text !== undefined && text !== null && String(text) !== "")
                                page.c.addGroupSources(String(text))
                        })
                    }
                    MenuItem {
                        height: 48
                        text: qsTr("导入源文件")
                        onTriggered: openDialog.open()
                    }
                    MenuItem {
                        height: 48
                        text: qsTr("导出源文件")
                        onTriggered: page.c.managerState = 2
                    }
                }
            }
            ToolButton {
                objectName: "selectAllButton"
                visible: page.mode !== 0
                text: page.c.allSelected ? "\u2611" : "\u2610"
                onClicked: page.c.selectAll()
            }
            ToolButton {
                objectName: "actionButton"
                visible: page.mode !== 0
                text: page.mode === 1 ? qsTr("删除") : qsTr("导出")
                onClicked: page.mode === 1 ? page.c.deleteButton() : saveDialog.open()
            }
            ToolButton {
                objectName: "closeModeButton"
                visible: page.mode !== 0
                text: "\u2715"
                onClicked: page.c.managerState = 0
            }
        }
    }

    FileDialog {
        id: openDialog
        fileMode: FileDialog.OpenFile
        nameFilters: ["JSON (*.json)"]
        onAccepted: page.c.importFile(selectedFile)
    }
    FileDialog {
        id: saveDialog
        fileMode: FileDialog.SaveFile
        nameFilters: ["JSON (*.json)"]
        defaultSuffix: "json"
        onAccepted: page.c.exportSources(selectedFile)
    }

    StackLayout {
        anchors.fill: parent
        currentIndex: tabs.currentIndex

        // sources
        GridLayout {
            flow: page.tv ? GridLayout.LeftToRight : GridLayout.TopToBottom
            columns: page.tv ? 2 : 1
            Flow {
                visible: page.mode === 1
                spacing: 8
                Layout.margins: 8
                Layout.fillWidth: !page.tv
                Layout.preferredWidth: page.tv ? 200 : -1
                Layout.row: page.tv ? 0 : 0
                Layout.column: page.tv ? 1 : 0
                Button {
                    objectName: "historyButton"
                    text: [qsTr("点击开启历史记录"), qsTr("已开启历史记录"), qsTr("已关闭历史记录")][page.c.historyState]
                    onClicked: page.c.historyButton()
                }
                Button {
                    objectName: "lockButton"
                    text: [qsTr("点击锁定源"), qsTr("已锁定源"), qsTr("已开启源")][page.c.lockState]
                    onClicked: page.c.lockButton()
                }
                Button {
                    objectName: "checkButton"
                    text: qsTr("检测源是否可用")
                    onClicked: page.c.checkButton()
                }
            }
            ListView {
                id: sourceList
                objectName: "sourceList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.row: page.tv ? 0 : 1
                Layout.column: 0
                clip: true
                model: page.c.sourceRows
                delegate: ItemDelegate {
                    id: row
                    required property var modelData
                    required property int index
                    width: ListView.view.width
                    onClicked: if (!(page.tv && page.mode !== 0)) page.c.itemClick(modelData.position)
                    contentItem: RowLayout {
                        Label {
                            text: "\u2261"
                            font.pixelSize: 20
                            visible: page.mode === 0
                            MouseArea {
                                // drag handle: drop on another row to move there
                                anchors.fill: parent
                                anchors.margins: -6
                                property real startY: 0
                                onPressed: function(mouse) { startY = mapToItem(sourceList.contentItem, mouse.x, mouse.y).y }
                                onReleased: function(mouse) {
                                    const p = mapToItem(sourceList.contentItem, mouse.x, mouse.y)
                                    let target = sourceList.indexAt(10, p.y)
                                    if (target < 0)
                                        target = p.y < 0 ? 0 : sourceList.count
                                    else if (target > row.index)
                                        target += 1
                                    if (target !== row.index)
                                        page.c.moveRow(row.index, target)
                                }
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            Label {
                                text: row.modelData.title
                                font.bold: true
                                elide: Text.ElideRight
                                Layout.fillWidth: true
                            }
                            Label {
                                visible: row.modelData.remark !== ""
                                text: row.modelData.remark
                                font.pointSize: 10
                                maximumLineCount: 3
                                wrapMode: Text.Wrap
                                Layout.fillWidth: true
                            }
                        }
                        Label {
                            visible: page.mode === 0 && !row.modelData.isLock
                            text: "\u2713"
                        }
                        ToolButton {
                            visible: page.mode !== 0
                            text: "\u2191"
                            onClicked: page.c.moveToTop(row.modelData.position)
                        }
                        CheckBox {
                            visible: page.mode !== 0
                            checked: row.modelData.selected
                            onClicked: {
                                page.c.itemClick(row.modelData.position)
                                checked = Qt.binding(function() { return row.modelData.selected })
                            }
                        }
                    }
                }
            }
        }

        // subscriptions
        ListView {
            objectName: "subscriptionList"
            clip: true
            model: page.c.subscribeSources
            delegate: ItemDelegate {
                id: sub
                required property var modelData
                width: ListView.view.width
                onClicked: page.c.addGroupSources(modelData.url)
                contentItem: RowLayout {
                    ColumnLayout {
                        Layout.fillWidth: true
                        Label {
                            text: sub.modelData.url
                            font.pointSize: 14
                            wrapMode: Text.WrapAnywhere
                            maximumLineCount: 99
                            Layout.fillWidth: true
                        }
                        Label {
                            text: qsTr("更新时间") + "：" + sub.modelData.lastUpdateTime
                            font.pointSize: 10
                        }
                    }
                    ToolButton {
                        text: "\ud83d\uddd1"
                        onClicked: Toast.alert(qsTr("确定删除？"), "", [qsTr("取消"), qsTr("确定")], function(i) {
                            if (i === 1)
                                page.c.deleteSubscribeSource(sub.modelData.url)
                        })
                    }
                }
            }
        }
    }
}
