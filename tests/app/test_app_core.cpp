/*
 * Covers application-level pieces without a full start-up: parsing deep links, uncaught handler
 * errors, theme and locale from settings, the select-key filter and the log hook. Settings come
 * from a provider set through SettingsSeam and reset at the end of each test, and log output goes
 * to a sink through VornaLog. main runs the tests under the application's own class, so event
 * dispatch goes through it.
 */
#include "app/deep_link.h"
#include "app/my_app.h"
#include "app/vorna_application.h"
#include "base/log.h"
#include "base/settings_seam.h"
#include "base/theme_model.h"

#include <QPalette>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include "test_support.h"

#include "vorna_qml_plugins.h"

// Throws from its own event handler on a User event and handles all other events normally.
class Thrower : public QObject
{
public:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            throw std::runtime_error("boom in handler");
        return QObject::event(e);
    }
};

class TestAppCore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Together the rows fix these rules: the action must be exactly addVideoSource; the url must
    // be present, non-empty and not a file or javascript address; the scheme, host and order of
    // parameters do not matter; and an encoded url is decoded.
    void deepLink_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("expected"); // empty: ignored
        QTest::newRow("plain") << "vorna://open?action=addVideoSource&url=http://127.0.0.1:8/list.json"
                               << "http://127.0.0.1:8/list.json";
        QTest::newRow("encoded url") << "vorna://x?action=addVideoSource&url=https%3A%2F%2Fexample.test%2Fa%3Fb%3D1"
                                     << "https://example.test/a?b=1";
        QTest::newRow("any scheme and host") << "other://whatever/path?url=https://h.test/s&action=addVideoSource"
                                             << "https://h.test/s";
        QTest::newRow("no url") << "vorna://x?action=addVideoSource" << "";
        QTest::newRow("empty url") << "vorna://x?action=addVideoSource&url=" << "";
        QTest::newRow("action case differs") << "vorna://x?action=AddVideoSource&url=http://h.test/l" << "";
        QTest::newRow("other action") << "vorna://x?action=play&url=http://h.test/l" << "";
        QTest::newRow("file url refused") << "vorna://x?action=addVideoSource&url=file:///etc/passwd" << "";
        QTest::newRow("javascript refused") << "vorna://x?action=addVideoSource&url=javascript:alert(1)" << "";
        QTest::newRow("empty link") << "" << "";
        QTest::newRow("not a uri") << "vorna://x y?%zz" << "";
    }
    void deepLink()
    {
        QFETCH(QString, link);
        QFETCH(QString, expected);
        const auto url = DeepLink::sourceListUrl(link);
        // A refused or ignored link gives no value, compared here as an empty string.
        QCOMPARE(url.value_or(QString()), expected);
    }

    // The exception reaches the log sink under one tag instead of ending the run. A second event
    // being logged too shows dispatch goes on.
    void uncaughtErrorIsLoggedAndRunGoesOn()
    {
        QStringList tags;
        VornaLog::setSink([&](const QString &tag, const QString &) { tags << tag; });
        Thrower t;
        QEvent e(QEvent::User);
        QCoreApplication::sendEvent(&t, &e);
        QCOMPARE(tags, QStringList{QStringLiteral("handleUncaughtError")});
        // still dispatching afterwards
        QEvent e2(QEvent::User);
        QCoreApplication::sendEvent(&t, &e2);
        QCOMPARE(tags.size(), 2);
        VornaLog::setSink({});
    }

    // The rows imply theme 1 is light, 2 is dark, and 0 or an unknown value follows the platform.
    // A colour index out of range or negative falls back to the same seed as index 0.
    void themeAndLocale_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<int>("colorIndex");
        QTest::addColumn<int>("expectDark"); // -1: follows the platform
        QTest::addColumn<QString>("seed");
        QTest::newRow("light blue") << 1 << 0 << 0 << "#2196f3";
        QTest::newRow("dark green") << 2 << 4 << 1 << "#4caf50";
        QTest::newRow("system orange") << 0 << 6 << -1 << "#ff9800";
        QTest::newRow("theme out of range") << 9 << 1 << -1 << "#ffeb3b";
        QTest::newRow("colour out of range") << 1 << 42 << 0 << "#2196f3";
        QTest::newRow("negative colour") << 2 << -1 << 1 << "#2196f3";
    }
    void themeAndLocale()
    {
        QFETCH(int, theme);
        QFETCH(int, colorIndex);
        QFETCH(int, expectDark);
        QFETCH(QString, seed);
        SettingsSeam::setProvider([=] {
            BaseSettings s;
            s.theme = theme;
            s.colorIndex = colorIndex;
            s.languageCode = QStringLiteral("zh");
            return s;
        });
        QQmlApplicationEngine engine;
        MyApp root(&engine);
        root.build();
        // The platform counts as dark when its window colour's lightness is below 128 on the 0 to
        // 255 scale.
        const bool platformDark = QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
        QCOMPARE(AppTheme::instance()->dark(), expectDark < 0 ? platformDark : expectDark == 1);
        QCOMPARE(AppTheme::instance()->seed().name(), seed);
        // a language without a country uses the platform's locale
        QCOMPARE(root.resolvedLocale(), QLocale::system());
        // Clearing the provider keeps these settings out of later tests.
        SettingsSeam::setProvider({});
    }

    void traditionalLocaleFromSettings()
    {
        SettingsSeam::setProvider([] {
            BaseSettings s;
            s.languageCode = QStringLiteral("zh");
            s.countryCode = QStringLiteral("TW");
            return s;
        });
        QQmlApplicationEngine engine;
        MyApp root(&engine);
        // The locale is resolved without build(): zh with TW gives zh_TW.
        QCOMPARE(root.resolvedLocale().name(), QStringLiteral("zh_TW"));
        SettingsSeam::setProvider({});
    }

    // With the filter on the window, the Select and Return keys each click the focused button
    // once. Return in a focused text field is left to the field, so the count stays at 2.
    void selectKeyActivatesFocusedButton()
    {
        QQmlApplicationEngine engine;
        engine.loadData(QByteArrayLiteral("import QtQuick\nimport QtQuick.Controls\n"
                                          "Window { id: w; width: 200; height: 100; visible: true\n"
                                          "  property int clicks: 0\n"
                                          "  Button { objectName: \"b\"; focus: true; text: \"ok\"; onClicked: w.clicks++ }\n"
                                          "  TextField { objectName: \"t\"; y: 50 }\n"
                                          "}\n"));
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
        QVERIFY(window);
        SelectKeyFilter filter;
        window->installEventFilter(&filter);
        window->requestActivate();
        auto *button = window->findChild<QQuickItem *>(QStringLiteral("b"));
        button->forceActiveFocus();
        QVERIFY(TestSupport::waitFor([&] { return button->hasActiveFocus(); }));
        QTest::keyClick(window, Qt::Key_Select);
        QCOMPARE(window->property("clicks").toInt(), 1);
        QTest::keyClick(window, Qt::Key_Return);
        QCOMPARE(window->property("clicks").toInt(), 2);
        // a text field keeps its own Enter handling and is not "clicked"
        auto *field = window->findChild<QQuickItem *>(QStringLiteral("t"));
        field->forceActiveFocus();
        QTest::keyClick(window, Qt::Key_Return);
        QCOMPARE(window->property("clicks").toInt(), 2);
    }

    void printHookStoresOwnLinesOnly()
    {
        QStringList entries;
        VornaLog::setSink([&](const QString &tag, const QString &text) { entries << tag + QLatin1Char('|') + text; });
        // The handler forwards only lcApp messages to the sink, under its own tag. Default and
        // other categories don't reach it.
        VornaLog::installMessageHandler();
        qCInfo(lcApp) << "own line";
        qInfo() << "qt noise";
        QLoggingCategory other("qt.something");
        qCWarning(other) << "other noise";
        QCOMPARE(entries, QStringList{QStringLiteral("拦截print|own line")});
        // a sink that logs does not recurse
        VornaLog::setSink([&](const QString &tag, const QString &) {
            entries << tag;
            // A warning logged from inside the sink must not call the sink again: entries grows
            // only by the one tag, from 1 to 2.
            qCWarning(lcApp) << "logging while logging";
        });
        qCInfo(lcApp) << "again";
        QCOMPARE(entries.size(), 2);
        VornaLog::setSink({});
        // Restores Qt's default handler so later output is not routed through the log hook.
        qInstallMessageHandler(nullptr);
    }
};

int main(int argc, char **argv)
{
    // The application must exist before any test creates engines, windows or events.
    VornaApplication app(argc, argv);
    TestAppCore t;
    return QTest::qExec(&t, argc, argv);
}
#include "test_app_core.moc"
