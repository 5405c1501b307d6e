import QtQuick
import QtQuick.Controls
import Vorna.Base

ApplicationWindow {
    width: 320; height: 240; visible: true
    StackView {
        id: stack
        anchors.fill: parent
        initialItem: Item {}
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
