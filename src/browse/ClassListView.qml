import QtQuick
import QtQuick.Controls
import Vorna.Base
import Vorna.Controls
import Vorna.Browse

// The grid of one category, with pull-to-refresh and load-more.
Item {
    id: root
    objectName: "classListView"
    property string typeId: ""
    // a source record of its own (the script debug page), or undefined for the current one
    property var source: undefined
    // the current source's layout sizes the columns; the page's source sizes the covers
    property int columnUiType: 0
    property var cardUiType: source !== undefined && source !== null ? source.uiType : columnUiType
    readonly property var controller: BrowseControllers.classList(typeId, source)

    LoadStateView {
        anchors.fill: parent
        controller: root.controller
        loadState: root.controller ? root.controller.loadState : 0
        onErrorAction: root.controller.getListData(true)
        onEmptyAction: root.controller.getListData(true)

        VideoGrid {
            id: grid
            objectName: "videoGrid"
            anchors.fill: parent
            model: root.controller ? root.controller.list : null
            columnUiType: root.columnUiType
            cardUiType: root.cardUiType
            onNearEnd: root.controller.getListData(false)
        }
        RefreshFlick {
            anchors.fill: parent
            flickable: grid
            refreshState: root.controller ? root.controller.refreshController : null
        }
    }
}
