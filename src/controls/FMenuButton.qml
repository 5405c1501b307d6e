import QtQuick
import QtQuick.Controls
import Vorna.Base
import Vorna.Controls

// A popup menu of texts under an icon button; `selected` gets the index and the text.
FButton {
    id: root
    property string iconName: "more_vert"
    property var entries: []
    property alias menu: menu
    signal selected(int index, string text)
    radius: 20
    inset: 8
    onClicked: menu.popup(root, 0, root.height)
    FIcon {
        name: root.iconName
        color: AppTheme.onSurface
    Menu {
        id: menu
        Repeater {
            model: root.entries
            MenuItem {
                required property int index
                required property var modelData
                height: 48
                text: String(modelData)
                onTriggered: root.selected(index, String(modelData))
            }
        }
    }
    }
}
