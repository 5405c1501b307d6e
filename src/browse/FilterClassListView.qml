import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vorna.Base
import Vorna.Controls
import Vorna.Browse

// The videos of a category under its filter rows, or of one sub-category.
Item {
    id: root
    objectName: "filterClassListView"
    property string tag: ""
    property var classModel: ({})
    property var filterList: []
    property var subclass: undefined
    property var source: undefined
    property int columnUiType: 0
    readonly property var controller: BrowseControllers.filterList(tag, classModel, filterList, subclass, source)
    readonly property bool hasFilters: filterList.length > 0

    // without filter rows: a plain grid
    LoadStateView {
        anchors.fill: parent
        visible: !root.hasFilters
        controller: root.controller
        loadState: root.controller ? root.controller.loadState : 0
        onErrorAction: root.controller.getData(true)
        onEmptyAction: root.controller.getData(true)
        VideoGrid {
            id: plainGrid
            anchors.fill: parent
            model: !root.hasFilters && root.controller ? root.controller.list : null
            columnUiType: root.columnUiType
            cardUiType: root.source !== undefined && root.source !== null ? root.source.uiType : root.columnUiType
        }
        RefreshFlick {
            anchors.fill: parent
            flickable: plainGrid
            enabled: !root.hasFilters
            refreshState: !root.hasFilters && root.controller ? root.controller.refreshController : null
        }
    }

    // with filter rows: the rows stay above the results or the load state
    Item {
        anchors.fill: parent
        visible: root.hasFilters
        Column {
            id: filterSection
            objectName: "filterSection"
            x: 12
            width: parent.width - 24
            height: 44 * root.filterList.length
            Repeater {
                model: root.hasFilters ? root.filterList : []
                Row {
                    id: filterRow
                    required property int index
                    required property var modelData
                    height: 44
                    width: filterSection.width
                    spacing: 8
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        radius: 4
                        color: AppTheme.primary
                        width: rowName.implicitWidth + 12
                        height: rowName.implicitHeight + 6
                        Text {
                            id: rowName
                            anchors.centerIn: parent
                            text: filterRow.modelData.name
                            font.bold: true
                            color: AppTheme.onPrimary
                        }
                    }
                    ListView {
                        width: filterRow.width - x
                        height: 44
                        orientation: ListView.Horizontal
                        spacing: 2
                        clip: true
                        model: filterRow.modelData.list
                        delegate: FButton {
                            id: labelButton
                            objectName: "filterLabel"
                            required property int index
                            required property var modelData
                            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                            radius: 8
                            inset: 8
                            readonly property bool selected: root.controller
                                && root.controller.selectedList.length > filterRow.index
                                && root.controller.isSelected(filterRow.index, index)
                            backgroundColor: selected ? AppTheme.secondaryContainer : "transparent"
                            onClicked: root.controller.selectLabel(filterRow.index, index)
                            Text {
                                text: labelButton.modelData.name
                                color: AppTheme.onSurface
                                font.pixelSize: 14
                            }
                        }
                    }
                }
            }
        }
        Item {
            anchors.top: filterSection.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            readonly property bool showState: root.controller && root.controller.list.count === 0
                                              && root.controller.loadState !== 1
            LoadStateView {
                width: parent.width
                height: 300
                visible: parent.showState
                controller: root.controller
                loadState: root.controller ? root.controller.loadState : 0
                onErrorAction: root.controller.getData(true)
                onEmptyAction: root.controller.getData(true)
            }
            VideoGrid {
                id: filteredGrid
                objectName: "videoGrid"
                anchors.fill: parent
                visible: !parent.showState
                spacing: 0
                model: root.hasFilters && root.controller ? root.controller.list : null
                columnUiType: root.columnUiType
                cardUiType: root.columnUiType
                onNearEnd: root.controller.getData(false)
            }
            RefreshFlick {
                anchors.fill: parent
                flickable: filteredGrid
                enabled: root.hasFilters
                refreshState: root.hasFilters && root.controller ? root.controller.refreshController : null
            }
        }
    }
}
