import QtQuick
import Vorna.Base
import Vorna.Controls

// The card of every video grid: cover, badge and name. A tap opens the video's
// detail page unless `customTap` is set (then only `tapped` is emitted).
FButton {
    id: card
    property var video: ({})
    property int cellType: VideoCell.normal
    property var uiType: undefined
    property bool customTap: false
    signal tapped(var video)

    readonly property size uiSize: VideoCell.getUISize(uiType)
    readonly property string badge: {
        const remarks = video && video.vod_remarks ? String(video.vod_remarks) : ""
        if (remarks !== "")
            return remarks
        return video && video.vod_time ? String(video.vod_time) : ""
    }
    readonly property bool badgeShown: cellType !== VideoCell.history && badge !== ""

    radius: 4
    inset: 6
    onClicked: {
        tapped(video)
        if (!customTap)
            VideoCell.openDetail(video)
    }

    Column {
        spacing: 4
        Item {
            width: card.availableWidth
            height: card.uiSize.height
            FImage {
                objectName: "cover"
                anchors.fill: parent
                address: card.video && card.video.vod_pic ? String(card.video.vod_pic) : ""
                radius: 4
            }
            Rectangle {
                objectName: "badge"
                visible: card.badgeShown
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 3
                radius: 4
                color: AppTheme.secondaryContainer
                width: badgeText.implicitWidth + 4
                height: badgeText.implicitHeight + 4
                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    text: card.badge
                    font.pixelSize: 10
                    color: AppTheme.onSecondaryContainer
                }
            }
        }
        Text {
            objectName: "name"
            width: card.availableWidth
            text: card.video && card.video.vod_name ? String(card.video.vod_name) : ""
            font.pixelSize: 14
            color: AppTheme.onSurface
            maximumLineCount: 1
            elide: Text.ElideRight
        }
    }
}
