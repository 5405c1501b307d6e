import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vorna.Base
import Vorna.Player

// The player settings sheet: fit of the full-screen picture and the skip length.
Item {
    id: root
    objectName: "playerControllSettingView"
    property var player
    implicitWidth: 320
    implicitHeight: 420

    PlayerControllSettingState {
        id: st
        player: root.player
    }

    Flow {
        anchors { fill: parent; margins: 18 }
        visible: st.settingType === PlayerControllSettingState.None
        spacing: 8
        PlayerTextButton {
            objectName: "fitButton"
            text: qsTr("画面") + ":" + st.fitText
            focus: true
            onClicked: st.cycleFit()
        }
        PlayerTextButton {
            objectName: "skipLengthButton"
            text: qsTr("快进快退") + ":" + st.fastForwardTime + "s"
            onClicked: st.showPicker()
        }
    }

    ColumnLayout {
        anchors { fill: parent; margins: 18 }
        visible: st.settingType === PlayerControllSettingState.FastForward
        Text {
            text: qsTr("快进快退(0s 不展示按钮)")
            font.pixelSize: 16; font.bold: true
            color: AppTheme.onSurface
        }
        Tumbler {
            id: wheel
            objectName: "secondsWheel"
            Layout.fillWidth: true
            Layout.fillHeight: true
            model: st.wheelItemCount
            wrap: false
            visibleItemCount: Math.max(3, Math.floor(height / 44) | 1)
            delegate: Text {
                text: st.wheelItemText(index)
                color: AppTheme.onSurface
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                opacity: 1.0 - Math.abs(Tumbler.displacement) / (wheel.visibleItemCount / 2)
            }
            Component.onCompleted: currentIndex = st.wheelStartIndex()
            onCurrentIndexChanged: st.selectedSeconds = currentIndex
        }
        RowLayout {
            Layout.fillWidth: true
            Item { Layout.fillWidth: true }
            PlayerTextButton { objectName: "backButton"; text: qsTr("返回"); onClicked: st.back() }
            Item { Layout.fillWidth: true }
            PlayerTextButton { objectName: "confirmButton"; text: qsTr("确定"); onClicked: st.confirm() }
            Item { Layout.fillWidth: true }
        }
    }
}
