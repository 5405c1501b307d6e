import QtQuick
import QtQuick.Controls
import Vorna.Base

// Television mode's phone input: the page's address as text and QR code, and
// the text received so far.
ModalFrame {
    id: root
    property string address
    property string currentInput

    function _hex(c) {
        return c.toString().replace("#", "")
    }

    DialogBox {
        maxWidth: 360
        Text {
            objectName: "qrAddress"
            width: parent.width
            leftPadding: 18
            rightPadding: 18
            text: qsTr("请扫码输入\n浏览器访问") + "\n\n" + root.address
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.pixelSize: 14
            color: AppTheme.onSurface
        }
        Image {
            objectName: "qrImage"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 200
            height: 200
            sourceSize: Qt.size(200, 200)
            cache: false
            source: "image://qr/" + root._hex(AppTheme.onSecondaryContainer) + "/"
                    + root._hex(AppTheme.secondaryContainer) + "/" + encodeURIComponent(root.address)
        }
        Text {
            objectName: "qrCurrentInput"
            width: parent.width
            leftPadding: 18
            rightPadding: 18
            text: qsTr("当前输入") + "：" + root.currentInput
            wrapMode: Text.Wrap
            font.pixelSize: 14
            color: AppTheme.onSurface
        }
        Button {
            id: closeButton
            objectName: "qrClose"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("关闭")
            focus: true
            onClicked: Toast.finish(root.overlayId, "close")
        }
    }
    Component.onCompleted: closeButton.forceActiveFocus()
}
