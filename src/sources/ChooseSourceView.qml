import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vorna.Base
import Vorna.Sources

// The source picker's list: the shown sources, the current one highlighted.
ListView {
    id: list
    objectName: "chooseSourceList"
    implicitWidth: 480
    implicitHeight: 400
    clip: true
    model: SourcePicker.rows
    readonly property int current: SourcePicker.currentRow
    leftMargin: 18
    rightMargin: 18

    // keep the current row in the middle after each drawing
    Timer {
        id: scrollTimer
        interval: 10
        onTriggered: if (list.current >= 0) list.positionViewAtIndex(list.current, ListView.Center)
    }
    onCountChanged: scrollTimer.restart()
    onCurrentChanged: scrollTimer.restart()
    Component.onCompleted: scrollTimer.restart()

    delegate: ItemDelegate {
        id: row
        required property var modelData
        required property int index
        objectName: "sourceRow" + index
        width: ListView.view.width - 36
        background: Rectangle {
            color: row.index === list.current ? AppTheme.secondaryContainer : AppTheme.surface
            border.width: row.activeFocus ? 2 : 0
            border.color: AppTheme.focusColor
        }
        onClicked: SourcePicker.pick(index)
        contentItem: RowLayout {
            ColumnLayout {
                Layout.fillWidth: true
                Layout.topMargin: row.modelData.remark === "" ? 4 : 0
                Layout.bottomMargin: row.modelData.remark === "" ? 4 : 0
                RowLayout {
                    spacing: 4
                    Label {
                        text: row.modelData.name
                        font.bold: true
                    }
                    Label {
                        visible: row.modelData.webSite !== ""
                        text: row.modelData.webSite
                        font.pointSize: 10
                        maximumLineCount: 2
                        wrapMode: Text.WrapAnywhere
                        Layout.fillWidth: true
                    }
                }
                Label {
                    visible: row.modelData.remark !== ""
                    text: row.modelData.remark
                    font.pointSize: 10
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }
            ToolButton {
                visible: row.modelData.isScript
                focusPolicy: Qt.NoFocus
                text: "\u270e"
                onClicked: SourcePicker.editWebSite(row.index)
            }
        }
    }
}
