import QtQuick
import QtQuick.Controls
import Vorna.Base
import Vorna.Home

ApplicationWindow {
    width: 800; height: 600; visible: true
    StackView {
        id: stack
        anchors.fill: parent
        initialItem: HomeView {}
        Component.onCompleted: FNavigation.attach(stack)
    }
    OverlayLayer {}
}
