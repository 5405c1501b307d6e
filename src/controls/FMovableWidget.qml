import QtQuick

// A box the user drags inside its parent area; it comes to rest inside the area.
Item {
    id: root
    default property alias child: holder.data
    property real initialLeft: 0
    property real initialTop: 100
    readonly property alias positionX: holder.x
    readonly property alias positionY: holder.y
    readonly property alias box: holder
    anchors.fill: parent

    // keeps the child inside the area (a child larger than the area goes to 0)
    function clamp() {
        holder.x = Math.max(0, Math.min(holder.x, root.width - holder.width))
        holder.y = Math.max(0, Math.min(holder.y, root.height - holder.height))
    }

    Item {
        id: holder
        x: root.initialLeft
        y: root.initialTop
        width: childrenRect.width
        height: childrenRect.height
        DragHandler {
            id: drag
            target: holder
            onActiveChanged: if (!active) root.clamp()
        }
    }
}
