import QtQuick
import QtQuick.Controls

// Pull-to-refresh and load-more on a Flickable (ListView, GridView). The owner's
// RefreshState decides when each has finished.
Item {
    id: root
    property Flickable flickable: null
    property var refreshState: null
    property bool enableRefresh: true
    property bool enableLoadMore: true
    readonly property real pullThreshold: 64

    Component.onCompleted: if (refreshState) refreshState.attach()
    Component.onDestruction: if (refreshState) refreshState.detach()

    Connections {
        target: root.flickable
        function onDragEnded() {
            if (root.enableRefresh && root.refreshState && root.flickable.verticalOvershoot < -root.pullThreshold)
                root.refreshState.beginRefresh()
        }
        function onContentYChanged() { root.checkLoadMore() }
        function onContentHeightChanged() { root.checkLoadMore() }
    }
    function checkLoadMore() {
        if (!enableLoadMore || !refreshState || !flickable || refreshState.noMore || refreshState.loadingMore)
            return
        if (flickable.contentHeight <= 0)
            return
        const bottom = flickable.contentY - flickable.originY + flickable.height
        if (bottom >= flickable.contentHeight - 200)
            refreshState.beginLoadMore()
    }

    // header indicator
    BusyIndicator {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 8
        z: 10
        visible: root.refreshState ? root.refreshState.refreshing : false
        running: visible
        width: 36; height: 36
    }
    // footer indicator
    Label {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 6
        z: 10
        visible: !!root.refreshState && (root.refreshState.loadingMore || root.refreshState.noMore)
                 && root.flickable && root.flickable.atYEnd
        text: root.refreshState && root.refreshState.noMore ? qsTr("没有更多了") : qsTr("加载中...")
        opacity: 0.7
    }
}
