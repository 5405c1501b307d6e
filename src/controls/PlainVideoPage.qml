import QtQuick
import QtQuick.Controls
import Vorna.Base
import Vorna.Controls

// Stands in for the detail page: the video's name and a way back.
Page {
    id: page
    objectName: "plainVideoPage"
    property var video: ({})
    property int pageId: 0
    background: Rectangle { color: AppTheme.background }
    header: ToolBar {
        Material.background: AppTheme.background
        FButton {
            objectName: "backButton"
            radius: 20
            inset: 8
            focus: true
            onClicked: FNavigation.popPage()
            FIcon { name: "arrow_back"; color: AppTheme.onSurface }
        }
    }
    FText {
        objectName: "videoName"
        anchors.centerIn: parent
        text: page.video && page.video.vod_name ? page.video.vod_name : ""
        fontSize: 20
        fontWeight: Font.Bold
    }
    Keys.onEscapePressed: FNavigation.popPage()
}
