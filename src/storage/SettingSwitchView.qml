import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vorna.Base

// A settings row with a switch; `value` is the state shown, `changed` gets the new state.
ItemDelegate {
    id: row
    property string title: ""
    property string subtitle: ""
    property bool value: false
    signal changed(bool value)

    Layout.fillWidth: true
    width: parent ? parent.width : implicitWidth
    onClicked: row.changed(!row.value)
    contentItem: RowLayout {
        spacing: 12
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: row.title
                color: AppTheme.onSurface
                font.pixelSize: 16
                elide: Text.ElideRight
            }
            Label {
                Layout.fillWidth: true
                visible: row.subtitle.length > 0
                text: row.subtitle
                color: AppTheme.onSurface
                opacity: 0.6
                font.pixelSize: 13
                wrapMode: Text.Wrap
            }
        }
        Switch {
            objectName: "switch"
            checked: row.value
            // the row owns the state: a tap only asks for the change
            onToggled: {
                const wanted = checked
                checked = Qt.binding(function() { return row.value })
                row.changed(wanted)
            }
        }
    }
}
