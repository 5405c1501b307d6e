import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vorna.Base
import Vorna.Controls
import Vorna.Detail

// The video's skip sections: list, add a section or the outro length.
Item {
    id: root
    objectName: "timeSectionView"
    property var controller: null
    property int overlayId: 0
    property bool isEndTime: false
    property int endDuration: 0
    implicitHeight: 400

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        RowLayout {
            Layout.fillWidth: true
            Label { text: qsTr("添加跳过区间"); font.pixelSize: 18; font.bold: true; color: AppTheme.onSurface }
            Item { Layout.fillWidth: true }
            FButton {
                objectName: "addModeButton"
                visible: !root.controller.isAddTimeSection
                implicitWidth: 40; implicitHeight: 40; radius: 20
                onClicked: root.controller.isAddTimeSection = !root.controller.isAddTimeSection
                FIcon { anchors.centerIn: parent; name: "add"; color: AppTheme.onSurface }
            }
            FTextButton {
                visible: root.controller.isAddTimeSection
                objectName: "outroToggle"
                text: qsTr("片头/片尾"); implicitWidth: 80; implicitHeight: 36
                onClicked: root.isEndTime = !root.isEndTime
            }
            FTextButton {
                visible: root.controller.isAddTimeSection
                objectName: "addButton"
                text: qsTr("添加"); implicitWidth: 60; implicitHeight: 36
                onClicked: root.controller.addTimeSection(root.isEndTime, root.endDuration)
            }
            FTextButton {
                visible: root.controller.isAddTimeSection
                objectName: "cancelButton"
                text: qsTr("取消"); implicitWidth: 60; implicitHeight: 36
                onClicked: root.controller.isAddTimeSection = false
            }
        }
        ColumnLayout {
            visible: root.controller.isAddTimeSection && root.isEndTime
            Label { text: qsTr("设置片尾时长"); font.pixelSize: 18; font.bold: true; color: AppTheme.onSurface }
            FDatePickerView { minMinute: 0; maxMinute: 10; duration: 0; onChanged: (s) => root.endDuration = s }
        }
        ColumnLayout {
            visible: root.controller.isAddTimeSection && !root.isEndTime
            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                FText {
                    objectName: "startTime"
                    tappable: true
                    text: VideoDetailPages.shortTime(root.controller.addStartTime)
                    fontSize: 20; fontWeight: Font.Bold
                    textColor: root.controller.isEditStartTime ? AppTheme.secondary : AppTheme.onSurface
                    onClicked: root.controller.isEditStartTime = true
                }
                FIcon { name: "flight"; rotation: 90; color: AppTheme.onSurface }
                FText {
                    objectName: "endTime"
                    tappable: true
                    text: VideoDetailPages.shortTime(root.controller.addEndTime)
                    fontSize: 20; fontWeight: Font.Bold
                    textColor: !root.controller.isEditStartTime ? AppTheme.secondary : AppTheme.onSurface
                    onClicked: root.controller.isEditStartTime = false
                }
            }
            FDatePickerView {
                maxMinute: 120
                minMinute: root.controller.isEditStartTime ? 0 : Math.floor(root.controller.addStartTime / 60)
                duration: root.controller.isEditStartTime ? root.controller.addStartTime : root.controller.addEndTime
                onChanged: (s) => {
                    if (root.controller.isEditStartTime) root.controller.addStartTime = s
                    else root.controller.addEndTime = s
                }
            }
        }
        ListView {
            objectName: "sectionList"
            visible: !root.controller.isAddTimeSection
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: VideoDetailPages.sortedSections(root.controller.timeSections)
            delegate: RowLayout {
                width: ListView.view.width
                readonly property bool outro: modelData[0] === 99999999
                Label {
                    text: parent.outro ? qsTr("片尾时长") : VideoDetailPages.shortTime(modelData[0])
                    color: AppTheme.onSurface
                }
                Label { text: "-"; color: AppTheme.onSurface }
                Label { text: VideoDetailPages.shortTime(modelData[1]); color: AppTheme.onSurface }
                Item { Layout.fillWidth: true }
                FButton {
                    objectName: "deleteSection"
                    implicitWidth: 36; implicitHeight: 36; radius: 18
                    onClicked: root.controller.removeTimeSection(modelData[0], modelData[1])
                    FIcon { anchors.centerIn: parent; name: "delete"; color: AppTheme.onSurface }
                }
            }
        }
    }
}
