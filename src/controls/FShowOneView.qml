import QtQuick
import QtQuick.Controls

// A spinner while the flag is on (running onShow at each change to on), else the builder's view.
Item {
    id: root
    property bool flag: false
    property Component builder: null
    signal show()
    implicitWidth: flag ? spinner.implicitWidth + 16 : (loader.item ? loader.item.implicitWidth : 0)
    implicitHeight: flag ? spinner.implicitHeight + 16 : (loader.item ? loader.item.implicitHeight : 0)
    onFlagChanged: if (flag) show()
    Component.onCompleted: if (flag) show()
    BusyIndicator {
        id: spinner
        anchors.centerIn: parent
        width: 24; height: 24
        visible: root.flag
        running: visible
    }
    Loader {
        id: loader
        anchors.fill: parent
        active: !root.flag
        sourceComponent: root.builder
    }
}
