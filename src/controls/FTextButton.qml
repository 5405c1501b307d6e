import QtQuick
import Vorna.Base
import Vorna.Controls

// A text button whose text shrinks (down to size 8) to fit in two lines.
FButton {
    id: root
    property color textColor: AppTheme.onSurface
    property real fontSize: 14
    radius: 4
    inset: 8
    Text {
        text: root.text
        color: root.textColor
        font.pixelSize: root.fontSize
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        maximumLineCount: 2
        wrapMode: Text.Wrap
        elide: Text.ElideRight
        fontSizeMode: root.width > 0 ? Text.Fit : Text.FixedSize
        minimumPixelSize: 8
    }
}
