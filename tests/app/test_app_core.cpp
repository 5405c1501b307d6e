#include "app/deep_link.h"
#include "app/vorna_application.h"
#include "base/log.h"

#include <QTest>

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
        QCOMPARE(url.value_or(QString()), expected);
    }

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

    void printHookStoresOwnLinesOnly()
    {
        QStringList entries;
        VornaLog::setSink([&](const QString &tag, const QString &text) { entries << tag + QLatin1Char('|') + text; });
        VornaLog::installMessageHandler();
        qCInfo(lcApp) << "own line";
        qInfo() << "qt noise";
        QLoggingCategory other("qt.something");
        qCWarning(other) << "other noise";
        QCOMPARE(entries, QStringList{QStringLiteral("拦截print|own line")});
        // a sink that logs does not recurse
        VornaLog::setSink([&](const QString &tag, const QString &) {
            entries << tag;
            qCWarning(lcApp) << "logging while logging";
        });
        qCInfo(lcApp) << "again";
        QCOMPARE(entries.size(), 2);
        VornaLog::setSink({});
        qInstallMessageHandler(nullptr);
    }
};

int main(int argc, char **argv)
{
    VornaApplication app(argc, argv);
    TestAppCore t;
    return QTest::qExec(&t, argc, argv);
}
#include "test_app_core.moc"
