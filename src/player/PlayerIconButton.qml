import QtQuick
import QtQuick.Controls

// An icon from the Material icon font as a flat button.
ToolButton {
    id: root
    property string glyph: ""
    property int size: 24
    property color tint: "white"
    focusPolicy: Qt.NoFocus
    implicitWidth: size + 12
    implicitHeight: size + 12
    contentItem: Text {
        text: root.glyph
        font.family: "Material Icons"
        font.pixelSize: root.size
        color: root.tint
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
