import QtQuick
import QtQuick.Controls
import Vorna.Base
import Vorna.Browse

ApplicationWindow {
    width: 800; height: 600; visible: true
    StackView {
        id: stack
        objectName: "navigator"
        anchors.fill: parent
        initialItem: ClassMainView {}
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
