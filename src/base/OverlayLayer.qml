import QtQuick
import QtQuick.Controls
import Vorna.Base

// The layer in which toasts, sheets, dialogs and progress overlays are drawn.
// Toast (C++) decides what is open; this layer only draws it.
Item {
    id: root
    anchors.fill: parent
    z: 1000

    property var _items: ({})
    property var _focusBefore: ({})

    readonly property var _components: ({
        "hud": hudComponent,
        "notice": noticeComponent,
        "present": presentComponent,
        "commonPresent": presentComponent,
        "alert": alertComponent,
        "input": inputComponent,
        "qrInput": qrInputComponent
    })

    Component { id: toastComponent; ToastMessage {} }
    Component { id: hudComponent; HudOverlay {} }
    Component { id: noticeComponent; NoticeOverlay {} }
    Component { id: presentComponent; PresentOverlay {} }
    Component { id: alertComponent; AlertDialog {} }
    Component { id: inputComponent; InputDialog {} }
    Component { id: qrInputComponent; QrInputDialog {} }

    Item {
        id: stackArea
        anchors.fill: parent
    }

    Column {
        id: toasts
        objectName: "toastColumn"
        z: 2
        spacing: 8
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Math.max(24, root.height * 0.1)
        width: Math.min(root.width - 48, 520)
    }

    Connections {
        target: Toast
        function onToastRequested(text, durationMs) {
            toastComponent.createObject(toasts, { text: text, durationMs: durationMs })
        }
        function onOverlayOpened(id, kind, properties) {
            const component = root._components[kind]
            if (!component) {
                console.warn("unknown overlay kind", kind)
                Toast.finish(id)
                return
            }
            root._focusBefore[id] = root.Window.activeFocusItem
            const props = Object.assign({}, properties)
            props.objectName = kind + "Overlay"
            const item = component.createObject(stackArea, props)
            if (!item) {
                Toast.finish(id)
                return
            }
            root._items[id] = item
        }
        function onOverlayChanged(id, name, value) {
            const item = root._items[id]
            if (item)
                item[name] = value
        }
        function onOverlayClosed(id) {
            const item = root._items[id]
            const before = root._focusBefore[id]
            delete root._items[id]
            delete root._focusBefore[id]
            if (item)
                item.destroy()
            if (before)
                before.forceActiveFocus()
        }
    }

    Component.onCompleted: Toast.attachLayer(root)
}
