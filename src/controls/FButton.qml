import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Vorna.Base
import Vorna.Controls

// A tappable box: the child inside an ink area that shows the focus and is
// activated by the remote's select key (mapped to Space by the application).
AbstractButton {
    id: control
    // the child view
    default property Item child: null
    property color backgroundColor: "transparent"
    property real radius: 0
    // inner inset around the child
    property real inset: 0
    // outer margin around everything
    property real margin: 0
    property bool focusable: true
    // Called with true/false when the control gains or loses the focus.
    signal focusChange(bool focused)

    focusPolicy: focusable ? Qt.StrongFocus : Qt.NoFocus
    activeFocusOnTab: focusable
    hoverEnabled: true
    leftInset: margin; rightInset: margin; topInset: margin; bottomInset: margin
    padding: margin + inset
    implicitWidth: holder.implicitWidth + leftPadding + rightPadding
    implicitHeight: holder.implicitHeight + topPadding + bottomPadding
    // A child with an implicit size (text, row, layout) fills the box; one sized only by
    // width and height keeps that size, centred.
    contentItem: Item {
        id: holder
        readonly property bool sizedByImplicit: !!control.child
                                                && (control.child.implicitWidth > 0 || control.child.implicitHeight > 0)
        implicitWidth: !control.child ? 0 : sizedByImplicit ? control.child.implicitWidth : control.child.width
        implicitHeight: !control.child ? 0 : sizedByImplicit ? control.child.implicitHeight : control.child.height
    }
    function placeChild() {
        if (!child)
            return
        child.parent = holder
        if (holder.sizedByImplicit) {
            child.anchors.fill = holder
        } else {
            child.anchors.centerIn = holder
        }
    }
    onChildChanged: placeChild()
    Component.onCompleted: placeChild()

    onActiveFocusChanged: focusChange(activeFocus)
    Keys.onPressed: (event) => {
        if ((event.key === Qt.Key_Left || event.key === Qt.Key_Right || event.key === Qt.Key_Up
             || event.key === Qt.Key_Down) && FocusNavigator.move(control, event.key))
            event.accepted = true
    }

    background: Rectangle {
        color: control.backgroundColor
        radius: control.radius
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
            pressed: control.pressed
            anchor: control
            active: control.down || control.hovered
            color: control.Material.rippleColor
        }
    }
}
