import QtQuick
import Vorna.Base

// The focus of a control, in the theme's focus colour.
Rectangle {
    property bool shown: false
    anchors.fill: parent
    color: AppTheme.focusColor
    opacity: shown ? 1 : 0
    visible: opacity > 0
    Behavior on opacity { NumberAnimation { duration: 120 } }
}
