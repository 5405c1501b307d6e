import QtQuick
import QtQuick.Controls
import Vorna.Base
import Vorna.Controls
import Vorna.Home

// The sheet shown once per version, counting down to its own closing.
Rectangle {
    id: root
    objectName: "welcomeView"
    width: parent ? parent.width : 400
    implicitHeight: column.implicitHeight + 36
    color: AppTheme.surface
    radius: 18
    // square bottom corners
    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 18; color: parent.color }
    Column {
        id: column
        x: 18; y: 18
        width: parent.width - 36
        spacing: 12
        FText {
            text: qsTr("欢迎使用 vorna影视")
            fontSize: 20
            fontWeight: Font.Bold
        }
        Text {
            objectName: "welcomeText"
            width: parent.width
            textFormat: Text.MarkdownText
            wrapMode: Text.Wrap
            font.pixelSize: 14
            color: AppTheme.onSurface
            text: { HomeShell.welcomeCountdown; Trans.locale; return HomeShell.welcomeText() }
        }
    }
}
