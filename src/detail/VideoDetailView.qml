import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vorna.Base
import Vorna.Controls
import Vorna.Player
import Vorna.Detail

// One video's detail page: player or poster, play bar, tools and the information list.
Page {
    id: page
    objectName: "videoDetailView"
    property var video: ({})
    property int pageId: 0
    property VideoDetailController controller: null
    readonly property var detail: controller ? controller.detail : ({})
    readonly property bool landscape: ConfigState.isLandscape
    background: Rectangle { color: AppTheme.background }

    PlayerConfig { id: playerConfig }

    Component.onCompleted: {
        controller = VideoDetailPages.controllerFor(video)
        controller.attachPlayer(playerConfig)
    }
    Component.onDestruction: if (controller) controller.releasePlayer()

    function showEpisodes(inPlayer) {
        Toast.commonPresent(Qt.resolvedUrl("VideoListView.qml"),
                            { controller: page.controller, isInPlayControllView: !!inPlayer },
                            inPlayer ? { heightScale: 1.0, widthScale: 0.4, alignment: Toast.CenterRight, backgroundOpacity: 0.3 }
                                     : { heightScale: 0.618, widthScale: 1.0, alignment: Toast.BottomCenter, backgroundOpacity: 1.0 })
    }
    function showSources(inPlayer) {
        Toast.commonPresent(Qt.resolvedUrl("VideoDetailPresentSourcesView.qml"),
                            { controller: page.controller },
                            inPlayer ? { heightScale: 1.0, widthScale: 0.4, alignment: Toast.CenterRight, backgroundOpacity: 0.3 }
                                     : { heightScale: 0.618, widthScale: 1.0, alignment: Toast.BottomCenter, backgroundOpacity: 1.0 })
    }
    function showSections() {
        Toast.commonPresent(Qt.resolvedUrl("VideoTimeSectonView.qml"), { controller: page.controller },
                            { heightScale: 0.618 })
    }
    function coverAddress() {
        const d = page.detail
        if (d && d.vod_pic) return d.vod_pic
        return page.video && page.video.vod_pic ? page.video.vod_pic : ""
    }

    LoadStateView {
        anchors.fill: parent
        loadState: page.controller ? page.controller.loadState : 0
        controller: page.controller
        onErrorAction: page.controller.getData()
        onEmptyAction: page.controller.getData()

        Loader {
            anchors.fill: parent
            active: page.controller !== null && page.controller.loadState === 1
            sourceComponent: page.landscape ? tvLayout : phoneLayout
        }
    }

    Component {
        id: playBar
        RowLayout {
            spacing: 8
            visible: page.controller && page.controller.playLists.length > 0
            Item { Layout.fillWidth: true }
            FTextButton {
                objectName: "sourceButton"
                text: page.controller ? page.controller.currentSourceName : ""
                implicitHeight: 36
                implicitWidth: 120
                onClicked: page.showSources(false)
            }
            FTextButton {
                objectName: "episodeButton"
                text: page.controller ? page.controller.currentEpisodeName : ""
                implicitHeight: 36
                implicitWidth: 120
                onClicked: page.showEpisodes(false)
            }
        }
    }

    Component {
        id: toolRow
        RowLayout {
            spacing: 4
            Item { Layout.fillWidth: true }
            FTextButton {
                objectName: "sectionButton"
                text: qsTr("片头/片尾")
                implicitHeight: 36
                implicitWidth: 90
                onClicked: page.showSections()
            }
            FMenuButton {
                objectName: "openInButton"
                iconName: "open_in_new"
                entries: ["VLC", qsTr("浏览器"), qsTr("复制播放链接")]
                onSelected: (index) => page.controller.openElsewhere(index)
            }
            FButton {
                objectName: "castButton"
                implicitWidth: 40; implicitHeight: 40; radius: 20
                onClicked: page.controller.castClick()
                FIcon { anchors.centerIn: parent; name: "airplay"; color: AppTheme.onSurface }
            }
            FButton {
                objectName: "favoriteButton"
                implicitWidth: 40; implicitHeight: 40; radius: 20
                onClicked: page.controller.favoriteClick()
                FIcon {
                    anchors.centerIn: parent
                    name: page.controller && page.controller.isFavorite ? "favorite" : "favorite_border"
                    color: AppTheme.onSurface
                }
            }
        }
    }

    Component {
        id: infoList
        ListView {
            id: info
            clip: true
            spacing: 6
            readonly property var rows: {
                const d = page.detail || {}
                const out = []
                const fields = [[qsTr("更新时间"), "vod_time"], [qsTr("导演"), "vod_director"], [qsTr("演员"), "vod_actor"],
                                [qsTr("类型"), "vod_tag"], [qsTr("地区"), "vod_area"], [qsTr("语言"), "vod_lang"],
                                [qsTr("年份"), "vod_year"], [qsTr("豆瓣评分"), "vod_douban_score"], [qsTr("简介"), "vod_content"]]
                for (const f of fields) {
                    const v = d[f[1]]
                    if (v === undefined || v === null) continue
                    const s = String(v)
                    if (s === "" || s === "0.0" || s === "0") continue
                    out.push({ label: f[0], value: s, key: f[1] })
                }
                return out
            }
            header: Label {
                objectName: "videoName"
                width: info.width
                text: (page.detail && page.detail.vod_name) || ""
                font.pixelSize: 20
                font.bold: true
                wrapMode: Text.Wrap
                maximumLineCount: 999
                color: AppTheme.onSurface
                bottomPadding: 8
            }
            model: rows
            delegate: RowLayout {
                objectName: "infoRow_" + modelData.key
                width: info.width
                Label {
                    Layout.alignment: Qt.AlignTop
                    text: modelData.label + "："
                    font.weight: Font.Medium
                    color: AppTheme.onSurface
                }
                Label {
                    Layout.fillWidth: true
                    text: modelData.value
                    wrapMode: Text.Wrap
                    maximumLineCount: 99
                    color: AppTheme.onSurface
                }
            }
        }
    }

    Component {
        id: videoArea
        Rectangle {
            color: Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.7)
            PlayerAdapterView {
                objectName: "detailPlayer"
                anchors.centerIn: parent
                visible: page.controller.isPlayerShown
                width: Math.min(parent.width, parent.height * 1.77)
                height: width / 1.77
                adapter: page.controller.playerAdapter
                type: "normal"
            }
            FImage {
                anchors.fill: parent
                visible: !page.controller.isPlayerShown
                address: page.coverAddress()
                fit: Image.PreserveAspectFit
            }
            FButton {
                objectName: "playButton"
                anchors.centerIn: parent
                visible: !page.controller.isPlayerShown
                implicitWidth: 56; implicitHeight: 56; radius: 28
                onClicked: page.controller.play(page.controller.episodeIndex, page.controller.lineIndex)
                FIcon { anchors.centerIn: parent; name: "play_arrow"; size: 40; color: "white" }
            }
            FButton {
                objectName: "backButton"
                anchors.left: parent.left
                anchors.top: parent.top
                implicitWidth: 40; implicitHeight: 40; radius: 20
                onClicked: FNavigation.popPage()
                FIcon { anchors.centerIn: parent; name: "arrow_back"; color: "white" }
            }
        }
    }

    Component {
        id: phoneLayout
        ColumnLayout {
            spacing: 4
            Loader {
                Layout.fillWidth: true
                Layout.preferredHeight: width / 1.77
                sourceComponent: videoArea
            }
            Loader { Layout.fillWidth: true; Layout.rightMargin: 8; sourceComponent: playBar }
            Loader { Layout.fillWidth: true; Layout.rightMargin: 8; sourceComponent: toolRow }
            Loader {
                Layout.fillWidth: true; Layout.fillHeight: true
                Layout.leftMargin: 12; Layout.rightMargin: 12
                sourceComponent: infoList
            }
        }
    }

    Component {
        id: tvLayout
        ColumnLayout {
            id: tv
            spacing: 8
            readonly property real shortest: Math.min(page.width, page.height)
            FButton {
                objectName: "backButton"
                implicitWidth: 40; implicitHeight: 40; radius: 20
                onClicked: FNavigation.popPage()
                FIcon { anchors.centerIn: parent; name: "arrow_back"; color: AppTheme.onSurface }
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignBottom
                Item {
                    Layout.preferredWidth: page.controller.isPlayerShown ? tv.shortest / 2 : Math.min(page.width / 2, tv.shortest * 0.4 * 1.4)
                    Layout.preferredHeight: page.controller.isPlayerShown ? tv.shortest / 3 : tv.shortest * 0.4
                    PlayerAdapterView {
                        objectName: "detailPlayer"
                        anchors.fill: parent
                        visible: page.controller.isPlayerShown
                        adapter: page.controller.playerAdapter
                        type: "normal"
                    }
                    FImage {
                        anchors.fill: parent
                        visible: !page.controller.isPlayerShown
                        address: page.coverAddress()
                        fit: Image.PreserveAspectCrop
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignBottom
                    Loader { Layout.fillWidth: true; sourceComponent: playBar }
                    RowLayout {
                        Layout.fillWidth: true
                        FButton {
                            objectName: "playButton"
                            implicitWidth: 48; implicitHeight: 48; radius: 24
                            onClicked: page.controller.play(page.controller.episodeIndex, page.controller.lineIndex)
                            FIcon {
                                anchors.centerIn: parent; size: 40; color: AppTheme.onSurface
                                name: page.controller.playerAdapter && page.controller.playerAdapter.playing ? "pause" : "play_arrow"
                            }
                        }
                        FButton {
                            objectName: "fullScreenButton"
                            implicitWidth: 48; implicitHeight: 48; radius: 24
                            onClicked: page.controller.playOrFullScreen(true)
                            FIcon { anchors.centerIn: parent; name: "fullscreen"; color: AppTheme.onSurface }
                        }
                        Loader { Layout.fillWidth: true; sourceComponent: toolRow }
                    }
                }
            }
            Loader {
                Layout.fillWidth: true; Layout.fillHeight: true
                Layout.leftMargin: 12; Layout.rightMargin: 12
                sourceComponent: infoList
            }
        }
    }
}
