import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Vorna.Base
import Vorna.Controls

// The usual text control: styled text, optionally tappable with feedback inside its corners.
AbstractButton {
    id: control
    property alias label: label
    property real fontSize: 0          // 0: inherited
    property int fontWeight: -1        // -1: inherited
    property color textColor: AppTheme.onSurface
    property int maxLines: 0           // 0: unlimited
    property int alignment: Text.AlignLeft
    property real inset: 0
    property real margin: 0
    property color backgroundColor: "transparent"
    property real radius: 0
    // set when the text reacts to taps (clicked)
    property bool tappable: false

    enabled: tappable
    focusPolicy: tappable ? Qt.StrongFocus : Qt.NoFocus
    activeFocusOnTab: tappable
    hoverEnabled: tappable
    leftInset: margin; rightInset: margin; topInset: margin; bottomInset: margin
    padding: margin + inset
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    Keys.onPressed: (event) => {
        if ((event.key === Qt.Key_Left || event.key === Qt.Key_Right || event.key === Qt.Key_Up
             || event.key === Qt.Key_Down) && FocusNavigator.move(control, event.key))
            event.accepted = true
    }

    contentItem: Text {
        id: label
        text: control.text
        color: control.textColor
        font.pixelSize: control.fontSize > 0 ? control.fontSize : control.font.pixelSize
        font.weight: control.fontWeight >= 0 ? control.fontWeight : control.font.weight
        font.family: control.font.family
        horizontalAlignment: control.alignment
        verticalAlignment: Text.AlignVCenter
        maximumLineCount: control.maxLines > 0 ? control.maxLines : 100000
        wrapMode: control.maxLines === 1 ? Text.NoWrap : Text.Wrap
        elide: Text.ElideRight
    }
    background: Rectangle {
        color: control.backgroundColor
        radius: control.radius
        border.color: "transparent"
        clip: control.radius > 0
        Behavior on color { ColorAnimation { duration: 200 } }
        FocusRing {
            radius: control.radius
            shown: control.activeFocus && control.focusReason !== Qt.MouseFocusReason
        }
        Ripple {
            clipRadius: control.radius
            width: parent.width
            height: parent.height
            visible: control.tappable
            pressed: control.pressed
            anchor: control
            active: control.down || control.hovered
            color: control.Material.rippleColor
        }
    }
}
