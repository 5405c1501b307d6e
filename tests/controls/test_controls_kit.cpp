/*
 * Checks the QML control kit by loading KitHost.qml into one window that all tests share and
 * finding controls by objectName. Two tests build their own objects, one from CardHost.qml and one
 * from inline QML. VideoCell's sizing rules are checked directly in C++. The other tests drive
 * controls with synthetic key and mouse events, then read back focus, properties and navigation
 * depth. Tests that change shared state, such as the settings provider or the navigation stack,
 * put it back at their end so later tests see the window as loaded.
 */
#include "base/controller_registry.h"
#include "base/navigation.h"
#include "base/settings_seam.h"
#include "controls/focus_navigator.h"
#include "controls/video_cell.h"
#include "test_support.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QHttpServer>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "vorna_qml_plugins.h"

static QString dir()
{
    // The QML hosts are read from the source tree, not from resources.
    return TestSupport::sourceDir() + QStringLiteral("/tests/controls/");
}

class TestControlsKit : public QObject
{
    Q_OBJECT
    QQmlApplicationEngine *m_engine = nullptr;
    QQuickWindow *m_window = nullptr;

    // Searches the whole window for an item with this objectName; a missing one is logged and
    // returned as null.
    QQuickItem *item(const char *name) const
    {
        auto *i = m_window->findChild<QQuickItem *>(QString::fromLatin1(name));
        if (!i)
            qWarning() << "no item" << name;
        return i;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_engine = new QQmlApplicationEngine;
        // Adds qrc:/qt/qml to the import paths so the host files can import modules placed there.
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        m_engine->load(QUrl::fromLocalFile(dir() + QStringLiteral("KitHost.qml")));
        QVERIFY(!m_engine->rootObjects().isEmpty());
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
        QVERIFY(m_window);
        // Tests below send key and mouse events, which need an exposed window.
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }
    void cleanupTestCase() { delete m_engine; }

    void uiSizes_data()
    {
        QTest::addColumn<QVariant>("uiType");
        QTest::addColumn<QSizeF>("size");
        // getUISize maps a layout type to a cell size; a missing value, or any value outside 0 to
        // 3, falls back to layout 0 at 171 by 190.
        QTest::newRow("absent") << QVariant() << QSizeF(171, 190);
        QTest::newRow("0") << QVariant(0) << QSizeF(171, 190);
        QTest::newRow("1") << QVariant(1) << QSizeF(252, 140);
        QTest::newRow("2") << QVariant(2) << QSizeF(414, 460);
        QTest::newRow("3") << QVariant(3) << QSizeF(416, 260);
        QTest::newRow("7 counts as 0") << QVariant(7) << QSizeF(171, 190);
        QTest::newRow("-1 counts as 0") << QVariant(-1) << QSizeF(171, 190);
    }
    void uiSizes()
    {
        QFETCH(QVariant, uiType);
        QFETCH(QSizeF, size);
        QCOMPARE(VideoCell::create(nullptr, nullptr)->getUISize(uiType), size);
    }

    void columns_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<qreal>("maxWidth");
        QTest::addColumn<int>("columns");
        // columnsFor picks the fewest columns whose width fits within maxWidth. 342/2 is exactly
        // 171, but 343/2 is 171.5, so 343 needs 3. 792/171 is about 4.6, giving 5, and 792/414 is
        // about 1.9, giving 2. A window narrower than one cell still gets 1.
        QTest::newRow("exact") << 342.0 << 171.0 << 2;
        QTest::newRow("a bit more") << 343.0 << 171.0 << 3;
        QTest::newRow("narrower than one") << 100.0 << 171.0 << 1;
        QTest::newRow("wide window") << 792.0 << 171.0 << 5;
        QTest::newRow("layout 2") << 792.0 << 414.0 << 2;
    }
    void columns()
    {
        QFETCH(qreal, width);
        QFETCH(qreal, maxWidth);
        QFETCH(int, columns);
        const int got = VideoCell::create(nullptr, nullptr)->columnsFor(width, maxWidth, 0);
        QCOMPARE(got, columns);
        // The 1e-6 allows for rounding at an exact fit, and a single column may be wider than
        // maxWidth.
        QVERIFY(width / got <= maxWidth + 1e-6 || got == 1);
    }

    void buttonWrapsChildOnlyWithInset()
    {
        QCOMPARE(item("bareButton")->implicitWidth(), 30.0);
        QCOMPARE(item("bareButton")->implicitHeight(), 20.0);
        // The inset button is 16 larger than the bare one in each direction.
        QCOMPARE(item("insetButton")->implicitWidth(), 46.0);
        QCOMPARE(item("insetButton")->implicitHeight(), 36.0);
    }

    void listRows_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("rows");
        QTest::newRow("none") << 0 << 0;
        // Rows grow as twice the items plus one, and zero items give zero rows.
        QTest::newRow("one") << 1 << 3;
        QTest::newRow("three") << 3 << 7;
    }
    void listRows()
    {
        QFETCH(int, items);
        QFETCH(int, rows);
        // Set on the root object; the list's count is then polled until it settles.
        m_engine->rootObjects().first()->setProperty("listItems", items);
        QTRY_COMPARE(item("list")->property("count").toInt(), rows);
    }

    void arrowsMoveFocus()
    {
        auto *a = item("navA");
        a->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(a->hasActiveFocus());
        QTest::keyClick(m_window, Qt::Key_Right);
        QVERIFY(item("navB")->hasActiveFocus());
        QTest::keyClick(m_window, Qt::Key_Down);
        QVERIFY(item("navC")->hasActiveFocus());
        QTest::keyClick(m_window, Qt::Key_Up);
        // From navC, Up may land on either item in the row above, so both are accepted.
        QVERIFY(a->hasActiveFocus() || item("navB")->hasActiveFocus());
    }

    void rowButtonOnTelevisionFocusesBothParts()
    {
        BaseSettings tv;
        tv.isTV = true;
        // The provider returns a copy of tv each time it is asked; emitting changed makes bound
        // controls read it again.
        SettingsSeam::setProvider([tv] { return tv; });
        Q_EMIT SettingsSeam::notifier()->changed();
        auto *row = item("rowButton");
        QTRY_VERIFY(row->property("tv").toBool());
        // The row button's left part is a child carrying the same objectName as the row itself.
        auto *left = item("rowButton")->findChild<QQuickItem *>(QStringLiteral("rowButton"));
        auto *sw = item("rowSwitch");
        QVERIFY(left && sw);
        left->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(left->hasActiveFocus());
        QTest::keyClick(m_window, Qt::Key_Right);
        QVERIFY(sw->hasActiveFocus());
        // the switch works by itself; the left part stays a button of its own
        const bool before = sw->property("checked").toBool();
        QTest::keyClick(m_window, Qt::Key_Space);
        // Space toggles the switch that holds focus.
        QCOMPARE(sw->property("checked").toBool(), !before);
        // Restores default settings so later tests see the non-TV layout.
        SettingsSeam::setProvider([] { return BaseSettings{}; });
        Q_EMIT SettingsSeam::notifier()->changed();
        QTRY_VERIFY(!row->property("tv").toBool());
    }

    void menuReturnsIndexAndText()
    {
        auto *button = item("menuButton");
        button->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window, Qt::Key_Space);
        auto *menu = qvariant_cast<QObject *>(button->property("menu"));
        QVERIFY(menu);
        QTRY_VERIFY(menu->property("opened").toBool());
        QObject *second = nullptr;
        // The second menu entry, index 1, is fetched and triggered directly rather than chosen by
        // keys.
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, *reinterpret_cast<QQuickItem **>(&second)), Q_ARG(int, 1));
        QVERIFY(second);
        QMetaObject::invokeMethod(second, "triggered");
        QCOMPARE(m_engine->rootObjects().first()->property("chosenIndex").toInt(), 1);
        QCOMPARE(m_engine->rootObjects().first()->property("chosen").toString(), QStringLiteral("b"));
    }

    void imagePlaceholderAndLoad()
    {
        auto *empty = item("emptyImage");
        QVERIFY(empty->property("showsPlaceholder").toBool());
        QCOMPARE(empty->property("status").toInt(), 0); // Image.Null: nothing requested

        // An 8 by 8 PNG served from a local QHttpServer gives the image something real to load.
        QImage png(8, 8, QImage::Format_RGB32);
        png.fill(Qt::green);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        png.save(&buffer, "PNG");
        int hits = 0;
        QHttpServer server;
        server.route(QStringLiteral("/cover.png"), [&] {
            ++hits;
            return QHttpServerResponse("image/png", bytes);
        });
        // Port 0 lets the system pick a free port, and 0 is returned on failure.
        const quint16 port = server.listen(QHostAddress::LocalHost, 0);
        QVERIFY(port);
        auto *net = item("netImage");
        QVERIFY(net->property("showsPlaceholder").toBool());
        net->setProperty("address", QStringLiteral("http://127.0.0.1:%1/cover.png").arg(port));
        QTRY_COMPARE(net->property("status").toInt(), 1); // Ready
        QVERIFY(!net->property("showsPlaceholder").toBool());
        // A single request shows that the image was fetched only once.
        QCOMPARE(hits, 1);
        net->setProperty("address", QStringLiteral("http://127.0.0.1:%1/missing.png").arg(port));
        // An unrouted path gets an error response, so the status goes to Error and the placeholder
        // comes back.
        QTRY_COMPARE(net->property("status").toInt(), 3); // Error
        QVERIFY(net->property("showsPlaceholder").toBool());
    }

    void movableRestsInsideArea()
    {
        auto *movable = item("movable");
        auto *box = qvariant_cast<QQuickItem *>(movable->property("box"));
        QVERIFY(box);
        QCOMPARE(box->x(), 0.0);
        QCOMPARE(box->y(), 100.0);
        QPoint p = box->mapToScene(QPointF(25, 25)).toPoint();
        // Twenty moves of 30 pixels drag the box 600 pixels right, further than the area allows.
        QTest::mousePress(m_window, Qt::LeftButton, {}, p);
        for (int i = 1; i <= 20; ++i)
            QTest::mouseMove(m_window, p + QPoint(i * 30, 0));
        QTest::mouseRelease(m_window, Qt::LeftButton, {}, p + QPoint(600, 0));
        // The box stops flush with the right edge of the area and keeps its y of 100.
        QTRY_COMPARE(box->x() + box->width(), movable->width());
        QCOMPARE(box->y(), 100.0);
    }

    void cards_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qreal>("coverHeight");
        QTest::addColumn<bool>("badge");
        QTest::addColumn<QString>("badgeText");
        QTest::newRow("remarks") << "plain" << 190.0 << true << "更新至10集";
        // With no remarks the badge shows the time instead, and layout 2 gives a cover 460 high.
        QTest::newRow("time when no remarks, layout 2") << "timeOnly" << 460.0 << true << "2024";
        QTest::newRow("neither") << "noBadge" << 190.0 << false << "";
        // History cards hide the badge even though its text is set, while favourite cards show it.
        QTest::newRow("history hides") << "history" << 190.0 << false << "HD";
        QTest::newRow("favourite shows") << "favorite" << 190.0 << true << "HD";
    }
    void cards()
    {
        QFETCH(QString, name);
        QFETCH(qreal, coverHeight);
        QFETCH(bool, badge);
        QFETCH(QString, badgeText);
        QQmlComponent component(m_engine, QUrl::fromLocalFile(dir() + QStringLiteral("CardHost.qml")));
        std::unique_ptr<QObject> host(component.create());
        QVERIFY2(host, qPrintable(component.errorString()));
        auto *card = host->findChild<QQuickItem *>(name);
        QVERIFY(card);
        auto *cover = card->findChild<QQuickItem *>(QStringLiteral("cover"));
        QCOMPARE(cover->height(), coverHeight);
        auto *b = card->findChild<QQuickItem *>(QStringLiteral("badge"));
        QCOMPARE(b->isVisible(), badge);
        QCOMPARE(card->property("badge").toString(), badgeText);
        auto *label = card->findChild<QQuickItem *>(QStringLiteral("name"));
        // The name stays on one line within the card's width.
        QCOMPARE(label->property("lineCount").toInt(), 1);
        QVERIFY(label->width() <= card->width());
    }

    void cardOpensDetailRoute()
    {
        QQmlComponent component(m_engine);
        // A bare VideoCard built from inline QML, with only vod_id and vod_name set.
        component.setData("import QtQuick\nimport Vorna.Controls\nVideoCard { width: 171; video: ({ vod_id: '7', vod_name: '测试视频' }) }",
                          QUrl());
        std::unique_ptr<QObject> obj(component.create());
        QVERIFY2(obj, qPrintable(component.errorString()));
        auto *card = qobject_cast<QQuickItem *>(obj.get());
        card->setParentItem(m_window->contentItem());
        // Placed above the host's items so the click lands on the card.
        card->setZ(100);
        const int depth = FNavigation::instance()->depth();
        QTest::mouseClick(m_window, Qt::LeftButton, {}, card->mapToScene(QPointF(50, 50)).toPoint());
        // A click on the card pushes one page onto the navigation stack.
        QTRY_COMPARE(FNavigation::instance()->depth(), depth + 1);
        // the detail page, or its stand-in while the detail page is not built in
        auto *stack = m_window->findChild<QQuickItem *>(QStringLiteral("navigator"));
        QVERIFY(stack);
        QTRY_VERIFY(qvariant_cast<QQuickItem *>(stack->property("currentItem")) != nullptr);
        auto *page = qvariant_cast<QQuickItem *>(stack->property("currentItem"));
        QCOMPARE(page->property("video").toMap().value(QStringLiteral("vod_name")).toString(), QStringLiteral("测试视频"));
        // Popping restores the depth so later tests start from the same stack.
        FNavigation::pop();
        QTRY_COMPARE(FNavigation::instance()->depth(), depth);
    }
};

QTEST_MAIN(TestControlsKit)
#include "test_controls_kit.moc"
