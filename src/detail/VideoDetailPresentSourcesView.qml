import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vorna.Base
import Vorna.Controls
import Vorna.Detail

// The same video on the other shown sources; a tap switches to it.
ListView {
    id: root
    objectName: "presentSourcesView"
    property var controller: null
    property int overlayId: 0
    clip: true
    implicitHeight: 400
    model: controller ? controller.matchList : []
    delegate: FButton {
        objectName: "matchEntry_" + index
        width: root.width
        implicitHeight: column.implicitHeight + 16
        backgroundColor: index === root.controller.highlightedMatch ? AppTheme.secondaryContainer : AppTheme.surface
        onClicked: {
            root.controller.changeDetailModel(index)
            Toast.finish(root.overlayId)
        }
        ColumnLayout {
            id: column
            anchors.fill: parent
            anchors.margins: 8
            Label { text: modelData.name; color: AppTheme.onSurface; Layout.fillWidth: true; elide: Text.ElideRight }
            RowLayout {
                Layout.fillWidth: true
                Label { text: modelData.sourceName; font.pixelSize: 12; color: AppTheme.onSurface }
                Item { Layout.fillWidth: true }
                Label { text: modelData.updateText; font.pixelSize: 12; color: AppTheme.onSurface }
            }
            Rectangle { Layout.fillWidth: true; height: 1; color: AppTheme.outline; opacity: 0.4 }
        }
    }
}
