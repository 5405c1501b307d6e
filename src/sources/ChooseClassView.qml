import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vorna.Base
import Vorna.Sources

// The category editor: shown categories (drag to order, tap to hide) and
// hidden ones (tap to show).
Flickable {
    id: root
    objectName: "chooseClassView"
    property var controller: Controllers.get("ClassMainController")
    implicitWidth: 480
    implicitHeight: 420
    contentHeight: column.implicitHeight + 40
    clip: true

    function nameOf(item) {
        const n = item && item.typeName !== undefined ? item.typeName : ""
        return n === "" || n === null ? "未知" : n
    }

    component Chip: Rectangle {
        id: chip
        property string text
        property bool shown: true
        signal tapped()
        radius: 4
        color: shown ? AppTheme.secondaryContainer : AppTheme.surface
        border.width: activeFocus ? 2 : (shown ? 0 : 1)
        border.color: activeFocus ? AppTheme.focusColor : AppTheme.outline
        implicitWidth: label.implicitWidth + 16
        implicitHeight: label.implicitHeight + 16
        activeFocusOnTab: true
        Keys.onSpacePressed: chip.tapped()
        Keys.onReturnPressed: chip.tapped()
        Label {
            id: label
            anchors.centerIn: parent
            text: chip.text
            font.weight: Font.Medium
            color: AppTheme.onSecondaryContainer
        }
    }

    ColumnLayout {
        id: column
        x: 20
        y: 20
        width: root.width - 40
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            Label {
                text: qsTr("展示分类")
                font.pixelSize: 20
                font.bold: true
                Layout.fillWidth: true
            }
            ToolButton {
                objectName: "filterButton"
                text: "\u2637"
                onClicked: SourcesViews.showPassWordView(false, "", function(ok) {
                    if (ok && root.visible)
                        FNavigation.pushPage("qrc:/qt/qml/Vorna/Settings/IgnoreClassListView.qml")
                })
            }
        }
        Label {
            text: qsTr("拖动排序")
            font.pixelSize: 12
            color: AppTheme.onSecondaryContainer
        }
        Flow {
            id: shownFlow
            objectName: "shownClasses"
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: root.controller ? root.controller.showClassList : []
                delegate: Item {
                    id: slot
                    required property var modelData
                    required property int index
                    width: chip.implicitWidth
                    height: chip.implicitHeight
                    Chip {
                        id: chip
                        text: root.nameOf(slot.modelData)
                        width: slot.width
                        height: slot.height
                        onTapped: root.controller.changeAndSaveShowList(text, false)
                        Drag.active: dragArea.drag.active
                        Drag.keys: ["classChip"]
                        Drag.source: slot
                        Drag.hotSpot.x: dragArea.mouseX
                        Drag.hotSpot.y: dragArea.mouseY
                        states: State {
                            when: dragArea.drag.active
                            ParentChange { target: chip; parent: root.contentItem }
                        }
                        MouseArea {
                            id: dragArea
                            anchors.fill: parent
                            drag.target: chip
                            onClicked: chip.tapped()
                            onReleased: {
                                const over = chip.Drag.target ? chip.Drag.target.parent : null
                                if (over && over !== slot)
                                    root.controller.sortClassList(chip.text, over.name)
                                chip.Drag.drop()
                                chip.x = 0
                                chip.y = 0
                            }
                        }
                    }
                    property string name: root.nameOf(modelData)
                    DropArea {
                        anchors.fill: parent
                        keys: ["classChip"]
                    }
                }
            }
        }
        Label {
            Layout.topMargin: 20
            text: qsTr("隐藏分类")
            font.pixelSize: 20
            font.bold: true
        }
        Flow {
            objectName: "hiddenClasses"
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: root.controller ? root.controller.hideClassList : []
                delegate: Chip {
                    required property var modelData
                    shown: false
                    text: root.nameOf(modelData)
                    onTapped: root.controller.changeAndSaveShowList(text, true)
                    MouseArea {
                        anchors.fill: parent
                        onClicked: parent.tapped()
                    }
                }
            }
        }
        Item { implicitHeight: 20 }
    }
}
