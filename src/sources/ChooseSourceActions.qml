import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vorna.Sources

// Top right of the source picker: the locked-sources switch and the management page.
RowLayout {
    ToolButton {
        objectName: "lockedSwitch"
        text: SourcePicker.showLocked ? "\u25c9" : "\u25cb"
        onClicked: SourcePicker.toggleLocked()
    }
    ToolButton {
        objectName: "managementButton"
        text: "\u2630"
        onClicked: SourcePicker.openManagement()
    }
}
