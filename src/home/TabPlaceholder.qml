import QtQuick
import Vorna.Base
import Vorna.Controls

// A tab whose screen comes later.
Rectangle {
    property string title: ""
    color: AppTheme.background
    FText {
        anchors.centerIn: parent
        text: qsTr(parent.title)
        fontSize: 20
        textColor: AppTheme.onSurface
    }
}
