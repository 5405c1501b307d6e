import QtQuick
import Vorna.Base

QrTextFieldView {
    objectName: "fieldRow"
    width: 400
    showPaste: true
    label: "地址"
}
