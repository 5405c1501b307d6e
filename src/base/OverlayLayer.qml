import QtQuick

// The layer in which toasts, sheets, dialogs and progress overlays are drawn.
Item {
    id: root
    anchors.fill: parent
    z: 1000
}
