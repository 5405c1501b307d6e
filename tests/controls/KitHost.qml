import QtQuick
import QtQuick.Controls
import Vorna.Base
import Vorna.Controls

ApplicationWindow {
    id: win
    width: 600; height: 500; visible: true
    property string chosen: ""
    property int chosenIndex: -1
    property var listItems: 0

    StackView {
        id: stack
        objectName: "navigator"
        anchors.fill: parent
        initialItem: Item {
            Column {
                FButton {
                    objectName: "bareButton"
                    Rectangle { width: 30; height: 20; color: "red" }
                }
                FButton {
                    objectName: "insetButton"
                    inset: 8
                    Rectangle { width: 30; height: 20; color: "red" }
                }
                Row {
                    FButton { objectName: "navA"; width: 40; height: 40 }
                    FButton { objectName: "navB"; width: 40; height: 40 }
                }
                FButton { objectName: "navC"; width: 40; height: 40 }
                FRowButton {
                    objectName: "rowButton"
                    width: 300
                    rightPart: Switch { objectName: "rowSwitch" }
                    Text { text: "row" }
                }
                FMenuButton {
                    objectName: "menuButton"
                    entries: ["a", "b"]
                    onSelected: (index, text) => { win.chosenIndex = index; win.chosen = text }
                }
                FListView {
                    objectName: "list"
                    width: 200; height: 100
                    itemCount: win.listItems
                    itemDelegate: Text { property int itemIndex: -1; text: "item " + itemIndex }
                }
                FImage { objectName: "emptyImage"; width: 40; height: 40; address: "" }
                FImage { objectName: "netImage"; width: 40; height: 40; radius: 4 }
            }
            Item {
                objectName: "area"
                x: 300; y: 0; width: 300; height: 300
                FMovableWidget {
                    objectName: "movable"
                    initialLeft: 0; initialTop: 100
                    Rectangle { width: 50; height: 50; color: "blue" }
                }
            }
        }
        Component.onCompleted: FNavigation.attach(stack)
        Connections {
            target: FNavigation
            function onPushRequested(url, properties, pageId, transition) {
                const item = stack.push(url, properties, StackView.Immediate)
                item.StackView.removed.connect(function() { FNavigation.pageGone(pageId) })
            }
            function onPopRequested(pageId) { stack.pop(StackView.Immediate) }
        }
    }
}
