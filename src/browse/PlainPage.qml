import QtQuick
import QtQuick.Controls
import Vorna.Base
import Vorna.Controls

// A page whose screen comes later: its title and a way back.
Page {
    id: page
    objectName: "plainPage"
    property string title: ""
    property int pageId: 0
    background: Rectangle { color: AppTheme.background }
    FButton {
        objectName: "backButton"
        x: 4; y: 4
        radius: 20
        inset: 8
        focus: true
        onClicked: FNavigation.popPage()
        FIcon { name: "arrow_back"; color: AppTheme.onSurface }
    }
    FText {
        anchors.centerIn: parent
        text: qsTr(page.title)
        fontSize: 20
    }
    Keys.onEscapePressed: FNavigation.popPage()
}
