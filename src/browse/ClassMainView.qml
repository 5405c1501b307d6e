import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vorna.Base
import Vorna.Controls
import Vorna.Browse

// The first home tab: the current source's categories as tabs of video grids.
Item {
    id: root
    objectName: "classMainView"
    readonly property var controller: BrowseControllers.classMain()
    readonly property int uiType: controller ? controller.uiType : 0

    function layoutIcon(t) {
        return t === 1 ? "crop_portrait" : t === 2 ? "view_agenda" : t === 3 ? "view_column" : "grid_view"
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 4
            spacing: 4
            FButton {
                objectName: "sourceButton"
                Layout.fillWidth: true
                radius: 4
                inset: 8
                onClicked: BrowseNavigation.openSourcePicker()
                Row {
                    spacing: 6
                    FIcon { name: "store_mall_directory"; color: AppTheme.onSurface; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        objectName: "sourceName"
                        text: root.controller ? root.controller.sourceName : ""
                        font.bold: true
                        font.pixelSize: 16
                        color: AppTheme.onSurface
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
            FButton {
                objectName: "layoutButton"
                radius: 20
                inset: 8
                onClicked: root.controller.switchLayout()
                FIcon {
                    name: root.layoutIcon(root.uiType)
                    rotation: root.uiType === 1 ? 90 : 0
                    color: AppTheme.onSurface
                }
            }
            FButton {
                objectName: "categoryButton"
                radius: 20
                inset: 8
                onClicked: BrowseNavigation.openCategoryEditor()
                FIcon { name: "category"; color: AppTheme.onSurface }
            }
            FButton {
                objectName: "searchButton"
                radius: 20
                inset: 8
                onClicked: BrowseNavigation.openSearch()
                FIcon { name: "search"; color: AppTheme.onSurface }
            }
        }
        LoadStateView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            controller: root.controller
            loadState: root.controller ? root.controller.loadState : 0
            onErrorAction: root.controller.getData()
            onEmptyAction: root.controller.getData()

            ColumnLayout {
                anchors.fill: parent
                spacing: 0
                TabBar {
                    id: tabs
                    objectName: "classTabs"
                    Layout.fillWidth: true
                    visible: root.controller && root.controller.showClassList.length > 1
                    Repeater {
                        model: root.controller ? root.controller.showClassList : []
                        TabButton {
                            required property var modelData
                            objectName: "classTab"
                            text: modelData.typeName !== null && modelData.typeName !== undefined ? modelData.typeName : "未知"
                            width: implicitWidth
                        }
                    }
                }
                StackLayout {
                    objectName: "classPages"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    currentIndex: tabs.currentIndex
                    Repeater {
                        model: root.controller ? root.controller.showClassList : []
                        Loader {
                            required property var modelData
                            sourceComponent: modelData.hasSubclass ? subPage : listPage
                            property var category: modelData
                            Component {
                                id: listPage
                                ClassListView { typeId: category.typeId; columnUiType: root.uiType }
                            }
                            Component {
                                id: subPage
                                SubClassView { classModel: category; columnUiType: root.uiType }
                            }
                        }
                    }
                }
            }
        }
    }
}
