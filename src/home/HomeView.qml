import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vorna.Base
import Vorna.Controls
import Vorna.Home
import Vorna.Player

// The application's root page: the first-start question, then the tab shell.
Item {
    id: root
    objectName: "homeView"
    Component.onCompleted: HomeShell.start()

    // item: label key, icon, filled icon, page url, placeholder title
    // only these two settings change the tabs; other settings changes keep the pages
    readonly property bool showTV: HomeShell.isShowTV
    readonly property bool mainSource: HomeShell.isMainSource
    readonly property var items: {
        const first = mainSource
        const list = [
            { label: "电影", icon: "play_circle_outline", active: "play_circle_filled", page: "first" },
            { label: "收藏", icon: "favorite_border", active: "favorite",
              page: "qrc:/qt/qml/Vorna/Library/FavoriteListView.qml" },
            { label: "下载", icon: "file_download", active: "download_for_offline",
              page: "qrc:/qt/qml/Vorna/Download/DownLoadView.qml" },
            { label: "设置", icon: "settings", active: "settings",
              page: "qrc:/qt/qml/Vorna/Settings/SettingView.qml" }
        ]
        if (showTV)
            list.splice(2, 0, { label: "TV", icon: "tv", active: "live_tv", page: "qrc:/qt/qml/Vorna/Live/LiveView.qml" })
        return list
    }

    Loader {
        anchors.fill: parent
        sourceComponent: HomeShell.isTVSet ? shell : question
    }

    // Over every tab: the floating player of the local video. Its model is read
    // once, so a player is made anew only after the video was cleared.
    Loader {
        objectName: "floatPlayerLoader"
        anchors.fill: parent
        active: HomeShell.hasLocalVideo
        sourceComponent: FloatVideoView {
            model: HomeShell.localVideo
            onClose: HomeShell.clearLocalVideo()
        }
    }

    Component {
        id: question
        Item {
            objectName: "choosePlatformView"
            Column {
                anchors.centerIn: parent
                spacing: 70
                FText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("当前设备是否为 电视/盒子")
                    fontSize: 20
                    fontWeight: Font.Bold
                }
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 40
                    FTextButton {
                        objectName: "yesButton"
                        text: qsTr("是")
                        fontSize: 20
                        focus: true
                        onClicked: HomeShell.choosePlatform(true)
                    }
                    FTextButton {
                        objectName: "noButton"
                        text: qsTr("否")
                        fontSize: 20
                        onClicked: HomeShell.choosePlatform(false)
                    }
                }
            }
        }
    }

    Component {
        id: shell
        FocusScope {
            id: shellRoot
            focus: true
            Keys.onBackPressed: (event) => root.askExit(event)
            RowLayout {
                anchors.fill: parent
                spacing: 0
                // television: the side bar
                Column {
                    objectName: "sideBar"
                    visible: HomeShell.isTV
                    Layout.fillHeight: true
                    Layout.preferredWidth: visible ? 110 : 0
                    spacing: 4
                    topPadding: 8
                    Repeater {
                        model: HomeShell.isTV ? root.items : []
                        FButton {
                            required property int index
                            required property var modelData
                            readonly property bool current: HomeShell.tabIndex === index
                            width: 106
                            x: 2
                            radius: 8
                            inset: 8
                            backgroundColor: current ? AppTheme.secondaryContainer : "transparent"
                            onClicked: HomeShell.tabIndex = index
                            Row {
                                spacing: 8
                                FIcon {
                                    name: current ? modelData.active : modelData.icon
                                    size: 30
                                    color: current ? AppTheme.onSecondaryContainer : AppTheme.onSurface
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: modelData.label === "TV" ? "TV" : qsTr(modelData.label)
                                    font.pixelSize: 12
                                    color: current ? AppTheme.onSecondaryContainer : AppTheme.onSurface
                                }
                            }
                        }
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    spacing: 0
                    StackLayout {
                        objectName: "homePages"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        currentIndex: Math.min(HomeShell.tabIndex, root.items.length - 1)
                        Repeater {
                            model: root.items
                            Loader {
                                required property var modelData
                                readonly property string url: modelData.page === "first"
                                    ? (HomeShell.isMainSource ? "qrc:/qt/qml/Vorna/Browse/ClassMainView.qml"
                                                              : HomeShell.pageUrl("qrc:/qt/qml/Vorna/Search/SearchMainView.qml"))
                                    : HomeShell.pageUrl(modelData.page)
                                Component.onCompleted: {
                                    if (url !== "")
                                        setSource(url, modelData.page === "first" && !HomeShell.isMainSource ? { isPushed: false } : {})
                                    else
                                        setSource("qrc:/qt/qml/Vorna/Home/TabPlaceholder.qml", { title: modelData.label })
                                }
                            }
                        }
                    }
                    // ordinary devices: the bottom bar
                    Rectangle {
                        objectName: "bottomBar"
                        visible: !HomeShell.isTV
                        Layout.fillWidth: true
                        Layout.preferredHeight: visible ? 64 : 0
                        color: AppTheme.surface
                        Row {
                            anchors.centerIn: parent
                            Repeater {
                                model: HomeShell.isTV ? [] : root.items
                                FButton {
                                    required property int index
                                    required property var modelData
                                    readonly property bool current: HomeShell.tabIndex === index
                                    width: Math.min(120, root.width / root.items.length)
                                    radius: 8
                                    inset: 4
                                    onClicked: HomeShell.tabIndex = index
                                    Column {
                                        FIcon {
                                            anchors.horizontalCenter: parent.horizontalCenter
                                            name: current ? modelData.active : modelData.icon
                                            size: 30
                                            color: current ? AppTheme.primary : AppTheme.onSurface
                                        }
                                        Text {
                                            anchors.horizontalCenter: parent.horizontalCenter
                                            text: modelData.label === "TV" ? "TV" : qsTr(modelData.label)
                                            font.pixelSize: 12
                                            color: current ? AppTheme.primary : AppTheme.onSurface
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    function askExit(event) {
        if (!HomeShell.isTV)
            return
        event.accepted = true
        Toast.alert(qsTr("是否确定退出 ") + "？", "", [qsTr("取消"), qsTr("确定")], function(index) {
            if (index === 1)
                Qt.quit()
        })
    }
}
