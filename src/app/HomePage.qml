import QtQuick
import Vorna.Home

// The root page of the navigator: the home shell.
HomeView {
    objectName: "homePage"
}
