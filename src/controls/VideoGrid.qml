import QtQuick
import QtQuick.Controls
import Vorna.Base
import Vorna.Controls

// A grid of video cards: as many columns of at most the layout's width as fit.
// Every card is drawn with `cardUiType`; columns follow `columnUiType`.
GridView {
    id: grid
    property var columnUiType: undefined
    property var cardUiType: undefined
    property real spacing: 1
    property real outerPadding: 4
    // a source to put into each video's host before it is drawn or opened
    property var host: undefined
    property int cellType: VideoCell.normal
    // emitted when a card gains the focus and fewer than 30 videos follow it
    signal nearEnd()
    signal cardFocusChanged(int index, bool focused)

    readonly property real maxColumnWidth: VideoCell.getUISize(columnUiType).width
    readonly property int columns: VideoCell.columnsFor(width - 2 * outerPadding, maxColumnWidth, spacing)
    readonly property real coverHeight: VideoCell.getUISize(cardUiType).height

    leftMargin: outerPadding; rightMargin: outerPadding; topMargin: outerPadding; bottomMargin: outerPadding
    cellWidth: Math.floor((width - 2 * outerPadding + spacing) / columns)
    cellHeight: coverHeight + 12 + 4 + 20 + spacing
    clip: true
    reuseItems: false
    keyNavigationEnabled: false
    ScrollBar.vertical: ScrollBar {}

    function withHost(video) {
        if (grid.host === undefined || grid.host === null)
            return video
        const copy = Object.assign({}, video)
        copy.host = grid.host
        return copy
    }

    delegate: Item {
        id: cell
        required property int index
        required property var video
        width: grid.cellWidth
        height: grid.cellHeight
        VideoCard {
            anchors.centerIn: parent
            width: cell.width - grid.spacing
            video: grid.withHost(cell.video)
            uiType: grid.cardUiType
            cellType: grid.cellType
            onFocusChange: (focused) => {
                if (focused) {
                    grid.positionViewAtIndex(cell.index, GridView.Contain)
                    if (grid.count - cell.index < 30)
                        grid.nearEnd()
                }
                grid.cardFocusChanged(cell.index, focused)
            }
        }
    }
}
