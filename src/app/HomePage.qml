import QtQuick
import QtQuick.Controls
import Vorna.Base

// The home page until the home shell replaces it.
Page {
    objectName: "homePage"
    background: Rectangle { color: AppTheme.background }
    Label {
        anchors.centerIn: parent
        text: qsTr("首页")
        font.pixelSize: 24
        color: AppTheme.onSurface
    }
}
