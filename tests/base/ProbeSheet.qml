import QtQuick
import Vorna.Base

Rectangle {
    objectName: "probeSheet"
    property int overlayId: 0
    property string word
    width: 200; height: 120
    color: "lightsteelblue"
    function pick() { Toast.finish(overlayId, word) }
}
