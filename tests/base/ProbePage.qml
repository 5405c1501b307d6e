import QtQuick
import Vorna.Base

Item {
    property var controller: Controllers.get("ProbeController", "page")
}
