import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vorna.Base

// Minute and second wheels; reports the value 300 ms after the last turn.
RowLayout {
    id: root
    objectName: "datePicker"
    property int minMinute: 0
    property int maxMinute: 10
    // seconds
    property int duration: 0
    property int value: duration
    signal changed(int seconds)
    spacing: 4

    property bool _moving: false
    // the wheels settle their own indexes while they are built: place them after
    // that, and take no turn as the user's before
    property bool _ready: false
    onDurationChanged: {
        value = duration
        timer.report = false
        timer.restart()
    }
    function _itemsFor(v) {
        return [Math.floor(v / 60) - minMinute, v % 60]
    }
    function _place(v) {
        const items = _itemsFor(v)
        _moving = true
        minutes.currentIndex = Math.max(0, items[0])
        seconds.currentIndex = items[1]
        _moving = false
    }
    Component.onCompleted: Qt.callLater(function() {
        root._place(root.value)
        root._ready = true
    })
    Timer {
        id: timer
        property bool report: true
        interval: 300
        onTriggered: {
            if (report) {
                root.changed(root.value)
            } else {
                root._place(root.value)
                report = true
            }
        }
    }
    Tumbler {
        id: minutes
        objectName: "minuteWheel"
        Layout.preferredWidth: 80
        Layout.preferredHeight: 200
        visibleItemCount: 4
        model: Math.max(1, root.maxMinute - root.minMinute + 1)
        delegate: Label { text: root.minMinute + index; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter; color: AppTheme.onSurface; height: 50 }
        onCurrentIndexChanged: {
            if (root._moving || !root._ready) return
            root.value = (root.minMinute + currentIndex) * 60 + root.value % 60
            timer.report = true
            timer.restart()
        }
    }
    Label { text: "分"; color: AppTheme.onSurface }
    Tumbler {
        id: seconds
        objectName: "secondWheel"
        Layout.preferredWidth: 80
        Layout.preferredHeight: 200
        visibleItemCount: 4
        model: 60
        delegate: Label { text: index; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter; color: AppTheme.onSurface; height: 50 }
        onCurrentIndexChanged: {
            if (root._moving || !root._ready) return
            // the minute the wheel shows, also when the value lies below minMinute
            root.value = (root.minMinute + minutes.currentIndex) * 60 + currentIndex
            timer.report = true
            timer.restart()
        }
    }
    Label { text: "秒"; color: AppTheme.onSurface }
}
