import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vorna.Base
import Vorna.Controls
import Vorna.Browse

// A category with filter rows or sub-categories.
Item {
    id: root
    objectName: "subClassView"
    property var classModel: ({})
    property var source: undefined
    property int columnUiType: 0
    readonly property var controller: BrowseControllers.subClass(classModel, source)

    LoadStateView {
        anchors.fill: parent
        controller: root.controller
        loadState: root.controller ? root.controller.loadState : 0
        onErrorAction: root.controller.getData()
        onEmptyAction: root.controller.getData()

        Loader {
            anchors.fill: parent
            active: root.controller && root.controller.filterList.length > 0
            sourceComponent: FilterClassListView {
                tag: root.controller.filterTag()
                classModel: root.classModel
                filterList: root.controller.filterList
                source: root.source
                columnUiType: root.columnUiType
            }
        }
        ColumnLayout {
            anchors.fill: parent
            spacing: 0
            visible: root.controller && root.controller.filterList.length === 0
                     && root.controller.subclassList.length > 0
            TabBar {
                id: subTabs
                objectName: "subclassTabs"
                Layout.fillWidth: true
                Layout.preferredHeight: 30
                Repeater {
                    model: root.controller ? root.controller.subclassList : []
                    TabButton {
                        required property var modelData
                        text: modelData.typeName !== null && modelData.typeName !== undefined ? modelData.typeName : ""
                        width: implicitWidth
                        height: 30
                    }
                }
            }
            StackLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                currentIndex: subTabs.currentIndex
                Repeater {
                    model: root.controller && root.controller.filterList.length === 0 ? root.controller.subclassList : []
                    FilterClassListView {
                        required property int index
                        required property var modelData
                        tag: root.controller.subclassTag(index)
                        classModel: root.classModel
                        filterList: []
                        subclass: modelData
                        source: root.source
                        columnUiType: root.columnUiType
                    }
                }
            }
        }
        FText {
            anchors.centerIn: parent
            visible: root.controller && root.controller.filterList.length === 0 && root.controller.subclassList.length === 0
            text: qsTr("暂无数据")
        }
    }
}
