import QtQuick
import QtQuick.Controls

// A list with a start and an end inset and separators: n items make 2n + 1 rows
// (none for n = 0). The item component gets `itemIndex` when it declares it.
ListView {
    id: root
    property Component itemDelegate: null
    property int itemCount: 0
    property real contentInsetStart: 0
    property real contentInsetEnd: 60
    property real separatorExtent: 0
    readonly property bool vertical: orientation === ListView.Vertical

    model: itemCount > 0 ? 2 * itemCount + 1 : 0
    boundsBehavior: Flickable.DragAndOvershootBounds
    ScrollBar.vertical: ScrollBar { visible: root.vertical }
    delegate: Loader {
        id: row
        required property int index
        readonly property bool isItem: index % 2 === 1
        readonly property real extent: index === 0 ? root.contentInsetStart
                                     : index === 2 * root.itemCount ? root.contentInsetEnd
                                     : root.separatorExtent
        // item rows take the item's own extent along the list
        width: root.vertical ? (isItem ? root.width : extent) : (isItem ? undefined : extent)
        height: root.vertical ? (isItem ? undefined : extent) : (isItem ? root.height : extent)
        sourceComponent: isItem ? root.itemDelegate : null
        onLoaded: {
            if (item && item.hasOwnProperty("itemIndex"))
                item.itemIndex = Qt.binding(function() { return (row.index - 1) / 2 })
        }
    }
}
