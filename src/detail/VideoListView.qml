import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vorna.Base
import Vorna.Controls
import Vorna.Detail

// Lines and episodes of the page's video; also adds downloads.
Item {
    id: root
    objectName: "videoListView"
    property var controller: null
    property bool isInPlayControllView: false
    property int overlayId: 0
    property bool isDownloadMode: false
    property int currentTab: {
        if (!controller) return 0
        return controller.lineIndex < controller.playLists.length ? controller.lineIndex : 0
    }
    readonly property bool landscape: ConfigState.isLandscape
    implicitHeight: 400

    function close() { Toast.finish(overlayId) }
    Timer {
        interval: 10; running: true
        onTriggered: {
            const line = root.controller.playLists[root.currentTab] || []
            const pos = root.controller.displayedPosition(root.controller.episodeIndex, line.length)
            if (grid.count > pos && pos >= 0) grid.positionViewAtIndex(pos, GridView.Center)
            if (grid.currentItem) grid.currentItem.forceActiveFocus()
        }
    }

    component Tools: Item {
        property bool vertical: false
        implicitWidth: layout.implicitWidth
        implicitHeight: layout.implicitHeight
        GridLayout {
            id: layout
            flow: parent.vertical ? GridLayout.TopToBottom : GridLayout.LeftToRight
            FButton {
                objectName: "reverseButton"
                implicitWidth: 40; implicitHeight: 40; radius: 20
                onClicked: root.controller.isReversed = !root.controller.isReversed
                FIcon { anchors.centerIn: parent; name: "swap_vert"; color: AppTheme.onSurface }
            }
            FButton {
                objectName: "downloadButton"
                implicitWidth: 40; implicitHeight: 40; radius: 20
                onClicked: root.isDownloadMode = !root.isDownloadMode
                FIcon { anchors.centerIn: parent; name: root.isDownloadMode ? "download_for_offline" : "download"; color: AppTheme.onSurface }
            }
            FButton {
                objectName: "closeButton"
                implicitWidth: 40; implicitHeight: 40; radius: 20
                onClicked: root.close()
                FIcon { anchors.centerIn: parent; name: "close"; color: AppTheme.onSurface }
            }
        }
    }

    GridLayout {
        anchors.fill: parent
        anchors.margins: 8
        columns: root.landscape && !root.isInPlayControllView ? 2 : 1
        Tools {
            visible: !root.isInPlayControllView
            Layout.alignment: Qt.AlignRight
            vertical: root.landscape
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            TabBar {
                id: tabs
                Layout.fillWidth: true
                currentIndex: root.currentTab
                onCurrentIndexChanged: root.currentTab = currentIndex
                background: Rectangle { radius: 4; color: Qt.rgba(AppTheme.surface.r, AppTheme.surface.g, AppTheme.surface.b, 0.8) }
                Repeater {
                    model: root.controller ? root.controller.lineNames : []
                    TabButton { text: modelData; width: implicitWidth }
                }
            }
            GridView {
                id: grid
                objectName: "episodeGrid"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                readonly property var line: root.controller ? (root.controller.playLists[root.currentTab] || []) : []
                readonly property int columns: Math.max(1, Math.ceil((width + 8) / (100 + 8)))
                cellWidth: width / columns
                cellHeight: 52
                model: line.length
                currentIndex: root.controller ? root.controller.displayedPosition(root.controller.episodeIndex, line.length) : 0
                delegate: Item {
                    width: grid.cellWidth; height: grid.cellHeight
                    readonly property int episode: root.controller.displayedPosition(index, grid.line.length)
                    readonly property bool isCurrent: episode === root.controller.episodeIndex
                    readonly property string mark: root.controller.downloadMark(root.currentTab, episode, root.isDownloadMode)
                    FTextButton {
                        objectName: "episodeCell_" + episode
                        anchors.fill: parent
                        anchors.margins: 4
                        radius: 4
                        focus: parent.isCurrent
                        backgroundColor: Qt.rgba(AppTheme.secondaryContainer.r, AppTheme.secondaryContainer.g, AppTheme.secondaryContainer.b, 0.8)
                        fontSize: 12
                        text: grid.line[episode] ? grid.line[episode].episodeName : ""
                        onClicked: {
                            root.controller.episodeTapped(root.currentTab, episode, root.isDownloadMode)
                            if (!root.isDownloadMode) root.close()
                        }
                    }
                    RotatingBoxView {
                        visible: parent.isCurrent && root.currentTab === root.controller.lineIndex
                        turning: root.controller.playerAdapter ? root.controller.playerAdapter.playing : false
                        width: 12; height: 12
                        anchors.right: parent.right; anchors.bottom: parent.bottom; anchors.margins: 6
                    }
                    Rectangle {
                        visible: parent.mark !== ""
                        width: 10; height: 10; radius: 5
                        anchors.right: parent.right; anchors.top: parent.top; anchors.margins: 2
                        color: parent.mark === "loading" ? "red" : "green"
                    }
                }
            }
            FTextButton {
                visible: root.isDownloadMode && !root.isInPlayControllView && !root.landscape
                Layout.fillWidth: true
                implicitHeight: 40
                text: qsTr("下载管理")
                onClicked: root.controller.openDownloads()
            }
        }
    }
}
