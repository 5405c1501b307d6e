import QtQuick
import QtQuick.Controls
import Vorna.Base

// A text button of the overlay; focusable ones take the remote's focus.
Button {
    id: root
    property color fill: "transparent"
    property color foreground: AppTheme.onSurface
    property int radius: 8
    flat: true
    contentItem: Text {
        text: root.text
        color: root.foreground
        font.pixelSize: 14
        font.bold: true
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: root.radius
        color: root.fill
        border.width: root.activeFocus ? 2 : 0
        border.color: AppTheme.focusColor
    }
}
