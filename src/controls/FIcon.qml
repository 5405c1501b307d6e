import QtQuick
import Vorna.Controls

// A Material icon by name.
Text {
    id: root
    property string name: ""
    property real size: 24
    text: ControlsState.glyph(name)
    font.family: ControlsState.iconFamily
    font.pixelSize: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    textFormat: Text.PlainText
}
