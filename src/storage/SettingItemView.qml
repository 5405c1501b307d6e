import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vorna.Base
import Vorna.Controls

// A settings row: title, optional subtitle, trailing icon by icon.name (a chevron when none).
ItemDelegate {
    id: row
    property string title: ""
    property string subtitle: ""
    signal tap()

    Layout.fillWidth: true
    width: parent ? parent.width : implicitWidth
    onClicked: row.tap()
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
        FIcon {
            name: row.icon.name.length > 0 ? row.icon.name : "chevron_right"
            size: 22
            color: AppTheme.onSurface
            opacity: 0.7
        }
    }
}
