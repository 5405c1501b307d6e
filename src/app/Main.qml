import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vorna.Base

ApplicationWindow {
    id: window
    objectName: "mainWindow"
    width: 800
    height: 600
    visible: false
    title: ""
    color: AppTheme.background

    Material.theme: AppTheme.dark ? Material.Dark : Material.Light
    Material.primary: AppTheme.primary
    Material.accent: AppTheme.primary
    Material.background: AppTheme.background
    Material.foreground: AppTheme.onSurface

    Behavior on color { ColorAnimation { duration: AppTheme.animationMs } }

    StackView {
        id: stack
        objectName: "navigator"
        anchors.fill: parent
        focus: true
        initialItem: HomePage {}

        pushEnter: Transition {
            XAnimator { from: stack.width; to: 0; duration: 300; easing.type: Easing.OutQuad }
        }
        pushExit: Transition {}
        popEnter: Transition {}
        popExit: Transition {
            XAnimator { from: 0; to: stack.width; duration: 300; easing.type: Easing.OutQuad }
        }

        Component.onCompleted: FNavigation.attach(stack)

        Connections {
            target: FNavigation
            function onPushRequested(url, properties, pageId, transition) {
                const props = Object.assign({}, properties)
                const item = stack.push(url, props, transition === 1 ? StackView.Immediate : StackView.PushTransition)
                if (item) {
                    item.StackView.removed.connect(function() { FNavigation.pageGone(pageId) })
                    if (item.hasOwnProperty("pageId"))
                        item.pageId = pageId
                } else {
                    console.warn("page failed to open:", url)
                    FNavigation.pageGone(pageId)
                }
            }
            function onPopRequested(pageId) {
                if (stack.depth > 1)
                    stack.pop()
            }
        }

        Keys.onBackPressed: (event) => { if (stack.depth > 1) { FNavigation.popPage(); event.accepted = true } }
        Keys.onEscapePressed: (event) => { if (stack.depth > 1) { FNavigation.popPage(); event.accepted = true } }
    }

    OverlayLayer {
        id: overlays
        objectName: "overlayLayer"
    }
}
