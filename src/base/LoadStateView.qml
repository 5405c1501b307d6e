import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// What a list screen shows for its load state: spinner, the list, or a message with a retry.
Item {
    id: root
    // LoadStateEnum value
    property int loadState: 0
    // the view shown on success
    default property alias content: successHolder.data
    signal emptyAction()
    signal errorAction()
    // set by the owner so that the retry shows the spinner at once
    property var controller: null

    LoadingView {
        anchors.centerIn: parent
        visible: root.loadState === 0
    }
    Item {
        id: successHolder
        anchors.fill: parent
        visible: root.loadState === 1
    }
    ColumnLayout {
        anchors.centerIn: parent
        visible: root.loadState === 2 || root.loadState === 3
        spacing: 8
        Label {
            Layout.alignment: Qt.AlignHCenter
            horizontalAlignment: Text.AlignHCenter
            text: root.loadState === 2 ? qsTr("加载失败~") : qsTr("暂无数据")
        }
        Button {
            id: retryButton
            objectName: "retryButton"
            Layout.alignment: Qt.AlignHCenter
            flat: true
            font.pixelSize: 20
            text: root.loadState === 2 ? qsTr("再试一下") : qsTr("点击刷新")
            onClicked: {
                const wasError = root.loadState === 2
                if (root.controller)
                    root.controller.loadState = 0
                else
                    root.loadState = 0
                if (wasError)
                    root.errorAction()
                else
                    root.emptyAction()
            }
        }
    }
}
