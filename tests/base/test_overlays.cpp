/*
 * Drives the Toast overlays in a real QML window loaded from OverlayHost.qml. Items are found by
 * objectName, and clicks and keys are sent through QTest. initTestCase installs a settings
 * provider that reads g_tv and a fake InputServerHost. cleanup dismisses every open overlay and
 * resets TV mode, so each slot starts on an empty layer. Answers reach the tests through
 * Toast::Answer callbacks gathered by Answered, paired with a context object. Two slots also test
 * EventBus's emit snapshot and the pixel layout of QrImageProvider.
 */
#include "base/event_bus.h"
#include "base/input_server.h"
#include "base/qr_image_provider.h"
#include "base/settings_seam.h"
#include "base/toast.h"
#include "test_support.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <QtQml/qqmlextensionplugin.h>
// only the base module is needed here
Q_IMPORT_QML_PLUGIN(VornaBasePlugin)

namespace {
// Depth-first search that returns the first visible item with the name; a hidden match is skipped,
// but its children are still searched.
QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name && root->isVisible())
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = findItem(child, name))
            return found;
    return nullptr;
}

// Counts matches whether visible or not, so cleanup can wait until closed toasts are really
// removed, not just hidden.
int countItems(QQuickItem *root, const QString &name)
{
    if (!root)
        return 0;
    int n = root->objectName() == name ? 1 : 0;
    for (QQuickItem *child : root->childItems())
        n += countItems(child, name);
    return n;
}

// Loads QML fixtures from the source tree, not from resources.
QUrl testFile(const char *name)
{
    return QUrl::fromLocalFile(TestSupport::sourceDir() + QStringLiteral("/tests/base/") + QLatin1String(name));
}

// Collects the one answer of an overlay.
struct Answered
{
    bool called = false;
    QVariant value;
    // The returned callback captures this, so each test keeps its Answered on the stack beside the
    // context that guards the overlay.
    Toast::Answer fn()
    {
        return [this](const QVariant &v) {
            called = true;
            value = v;
        };
    }
};

// Counts start and stop calls and keeps the initial text. fail makes start return nullopt;
// otherwise it returns the fixed address that phoneInput expects at the end of qrAddress.
class TestInputHost : public InputServerHost
{
public:
    bool fail = false;
    int starts = 0;
    int stops = 0;
    QString initial;
    std::optional<QString> startInputServer(const QString &initialText) override
    {
        ++starts;
        initial = initialText;
        if (fail)
            return std::nullopt;
        return QStringLiteral("http://127.0.0.1:7700/?t=abc123");
    }
    void stopInputServer() override { ++stops; }
};

// Read by the settings provider on each call; setTv changes it and then signals the change.
bool g_tv = false;
} // namespace

class TestOverlays : public QObject
{
    Q_OBJECT
    QQmlApplicationEngine *engine = nullptr;
    QQuickWindow *window = nullptr;
    TestInputHost inputHost;

    QQuickItem *item(const QString &name) { return findItem(window->contentItem(), name); }
    // Polls for up to 3 s until no visible item has the name.
    bool gone(const QString &name)
    {
        return TestSupport::waitFor([&] { return item(name) == nullptr; }, 3000);
    }
    // The default (-1,-1) stands for the centre of the target.
    void click(QQuickItem *target, QPointF local = QPointF(-1, -1))
    {
        QVERIFY(target);
        if (local.x() < 0)
            local = QPointF(target->width() / 2, target->height() / 2);
        QTest::mouseClick(window, Qt::LeftButton, {}, target->mapToScene(local).toPoint());
    }
    // a point on the scrim, away from any centred or bottom box
    void clickOutside() { QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(6, 6)); }
    void settle() { QTest::qWait(260); } // let open animations finish before clicking

    void setTv(bool tv)
    {
        g_tv = tv;
        // Emitting changed makes bindings read the provider again, so QML sees the new g_tv.
        Q_EMIT SettingsSeam::notifier()->changed();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The provider reads g_tv on each call rather than capturing its value.
        SettingsSeam::setProvider([] {
            BaseSettings s;
            s.isTV = g_tv;
            return s;
        });
        // inputHost is a member, so the pointer stays valid for the life of the test object.
        InputServerHost::set(&inputHost);
        engine = new QQmlApplicationEngine(this);
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine->load(testFile("OverlayHost.qml"));
        QVERIFY(!engine->rootObjects().isEmpty());
        // The first root object must be a QQuickWindow, or every item lookup would fail.
        window = qobject_cast<QQuickWindow *>(engine->rootObjects().constFirst());
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    void cleanup()
    {
        // Each dismiss closes one overlay, and openCount counts down to zero.
        while (Toast::openCount() > 0)
            Toast::dismiss();
        setTv(false);
        // Waits until even hidden toastMessage items are removed, so the next test sees none.
        QTRY_COMPARE(countItems(window->contentItem(), QStringLiteral("toastMessage")), 0);
    }

    void durations_data()
    {
        QTest::addColumn<double>("seconds"); // < -100: not given
        QTest::addColumn<int>("ms");
        QTest::newRow("default") << -1000.0 << 2000;
        QTest::newRow("1.5 s") << 1.5 << 1500;
        QTest::newRow("truncated to 0") << 0.0005 << 0;
        QTest::newRow("negative") << -1.0 << 0;
    }
    // The -1000 sentinel stands for "not given", since a double column cannot hold nullopt.
    // nullopt gives 2000; otherwise seconds times 1000 is truncated, so 1.5 gives 1500 and 0.0005
    // gives 0.5, then 0. Negative values give 0.
    void durations()
    {
        QFETCH(double, seconds);
        QFETCH(int, ms);
        QCOMPARE(Toast::durationMs(seconds < -100 ? std::nullopt : std::optional<double>(seconds)), ms);
    }

    void shortMessages_data()
    {
        QTest::addColumn<bool>("top");
        QTest::newRow("toast") << false;
        QTest::newRow("top toast") << true;
    }
    void shortMessages()
    {
        QFETCH(bool, top);
        QSignalSpy spy(Toast::instance(), &Toast::toastRequested);
        top ? Toast::showTopToast(QString()) : Toast::showToast(QString());
        QCOMPARE(spy.count(), 0); // empty texts show nothing
        // 0.3 s shows up as durationMs 300, and the message goes away on its own.
        top ? Toast::showTopToast(QStringLiteral("已保存"), 0.3) : Toast::showToast(QStringLiteral("已保存"), 0.3);
        QTRY_VERIFY(item(QStringLiteral("toastMessage")));
        QCOMPARE(item(QStringLiteral("toastMessage"))->property("text").toString(), QStringLiteral("已保存"));
        QCOMPARE(item(QStringLiteral("toastMessage"))->property("durationMs").toInt(), 300);
        QCOMPARE(Toast::openCount(), 0); // not an overlay: dismiss leaves it alone
        QVERIFY(gone(QStringLiteral("toastMessage")));
    }

    void notice()
    {
        Toast::showNotice(QStringLiteral("资源测试成功，添加成功！"), true);
        QTRY_VERIFY(item(QStringLiteral("noticeOverlay")));
        QCOMPARE(item(QStringLiteral("noticeText"))->property("text").toString(),
                 QStringLiteral("资源测试成功，添加成功！"));
        // The HUD opens after the notice, but the untagged dismiss still closes the notice and
        // leaves the HUD.
        Toast::showHud(QStringLiteral("x"));
        Toast::dismiss(); // the notice goes first
        QVERIFY(gone(QStringLiteral("noticeOverlay")));
        QVERIFY(item(QStringLiteral("hudOverlay")));
    }

    void progressOverlay()
    {
        // A HUD with a tag. Neither a tap outside nor Escape closes it, and backPressed returns
        // true while it is shown.
        Toast::showHud(QStringLiteral("资源测试中..."), QStringLiteral("zycsz"));
        QTRY_VERIFY(item(QStringLiteral("hudOverlay")));
        QCOMPARE(item(QStringLiteral("hudMessage"))->property("text").toString(), QStringLiteral("资源测试中..."));
        // neither a tap outside nor back closes it
        clickOutside();
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(Toast::instance()->backPressed());
        QVERIFY(item(QStringLiteral("hudOverlay")));
        // at most one: a new one replaces it
        Toast::showHud(QStringLiteral("第二个"), QStringLiteral("other"));
        QTRY_COMPARE(countItems(window->contentItem(), QStringLiteral("hudOverlay")), 1);
        QCOMPARE(Toast::openCount(), 1);
        // The earlier tag no longer matches any open overlay, so the new HUD stays.
        Toast::dismiss(QStringLiteral("zycsz")); // the replaced one: nothing to close
        QVERIFY(item(QStringLiteral("hudOverlay")));
        Toast::dismiss(QStringLiteral("other"));
        QVERIFY(gone(QStringLiteral("hudOverlay")));
        QCOMPARE(Toast::openCount(), 0);
    }

    void sheetAnswers_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QVariant>("answer");
        QTest::newRow("content closes itself") << "self" << QVariant(QStringLiteral("w"));
        QTest::newRow("dismiss by tag with result") << "tag" << QVariant(42);
        QTest::newRow("tap outside") << "outside" << QVariant();
        QTest::newRow("back") << "back" << QVariant();
    }
    // The parameter map becomes properties of the sheet, and the sheet sits at the window's bottom
    // centre. Its own pick and a tagged dismiss answer with a value, while a tap outside and
    // Escape answer with an invalid QVariant.
    void sheetAnswers()
    {
        QFETCH(QString, how);
        QFETCH(QVariant, answer);
        Answered a;
        QObject context;
        Toast::showPresent(testFile("ProbeSheet.qml"), {{QStringLiteral("word"), QStringLiteral("w")}}, false,
                           Toast::BottomCenter, QStringLiteral("sheet"), &context, a.fn());
        QTRY_VERIFY(item(QStringLiteral("probeSheet")));
        QQuickItem *sheet = item(QStringLiteral("probeSheet"));
        QCOMPARE(sheet->property("word").toString(), QStringLiteral("w"));
        settle();
        // at the bottom centre of the window
        const QPointF bottom = sheet->mapToScene(QPointF(sheet->width() / 2, sheet->height()));
        QCOMPARE(qRound(bottom.x()), window->width() / 2);
        QCOMPARE(qRound(bottom.y()), window->height());
        // a tap on the sheet itself does not close it
        click(sheet);
        QVERIFY(!a.called);
        if (how == QLatin1String("self"))
            QMetaObject::invokeMethod(sheet, "pick");
        else if (how == QLatin1String("tag"))
            Toast::dismiss(QStringLiteral("sheet"), 42);
        else if (how == QLatin1String("outside"))
            clickOutside();
        else
            QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(a.called);
        QCOMPARE(a.value, answer);
        QVERIFY(gone(QStringLiteral("presentOverlay")));
    }

    void commonPresentLayout_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QString>("edge");
        QTest::newRow("bottom centre") << int(Toast::BottomCenter) << "top";
        QTest::newRow("centre") << int(Toast::Center) << "top";
        QTest::newRow("top centre") << int(Toast::TopCenter) << "bottom";
        QTest::newRow("centre right") << int(Toast::CenterRight) << "left";
    }
    // The box size is the window size times the scales. roundedEdge is the edge that faces into
    // the window: top for bottom centre and centre, bottom for top centre, and left for centre
    // right. onDismiss runs once, and the result passed to dismiss reaches the answer.
    void commonPresentLayout()
    {
        QFETCH(int, alignment);
        QFETCH(QString, edge);
        int dismissed = 0;
        Answered a;
        Toast::CommonPresentOptions o;
        o.alignment = Toast::Alignment(alignment);
        o.heightScale = 0.5;
        o.widthScale = 0.6;
        o.leftTitle = QStringLiteral("投屏");
        o.topRightView = testFile("ProbeCorner.qml");
        o.onDismiss = [&] { ++dismissed; };
        Toast::showCommonPresent(testFile("ProbeSheet.qml"), {{QStringLiteral("word"), QStringLiteral("b")}}, o,
                                 nullptr, a.fn());
        QTRY_VERIFY(item(QStringLiteral("probeSheet")));
        QQuickItem *box = item(QStringLiteral("presentBox"));
        QVERIFY(box);
        QCOMPARE(box->width(), window->width() * 0.6);
        QCOMPARE(box->height(), window->height() * 0.5);
        QQuickItem *overlay = item(QStringLiteral("commonPresentOverlay"));
        QVERIFY(overlay);
        QObject *sheet = overlay->property("sheet").value<QObject *>();
        QVERIFY(sheet);
        QCOMPARE(sheet->property("roundedEdge").toString(), edge);
        QCOMPARE(item(QStringLiteral("sheetTitle"))->property("text").toString(), QStringLiteral("投屏"));
        QVERIFY(item(QStringLiteral("probeCorner")));
        // the body fills the rest, under the title row
        QQuickItem *body = item(QStringLiteral("probeSheet"));
        QCOMPARE(body->property("word").toString(), QStringLiteral("b"));
        // A positive y in the box shows that the body starts below the title row.
        QVERIFY(body->mapToItem(box, QPointF(0, 0)).y() > 0);
        QCOMPARE(body->width(), box->width());
        Toast::dismiss({}, QStringLiteral("done"));
        QTRY_VERIFY(a.called);
        QCOMPARE(a.value.toString(), QStringLiteral("done"));
        QCOMPARE(dismissed, 1);
        QVERIFY(gone(QStringLiteral("commonPresentOverlay")));
    }

    void alertAnswers_data()
    {
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<int>("press"); // -1: tap outside
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("third of three") << QStringList{"一", "二", "三"} << 2 << QStringList{"一", "二", "三"};
        QTest::newRow("default buttons") << QStringList{} << 1 << QStringList{"取消", "确定"};
        QTest::newRow("tap outside") << QStringList{"好"} << -1 << QStringList{"好"};
    }
    // With an empty button list two default buttons appear. The answer is the index of the pressed
    // button, so "third of three" answers 2, and a tap outside answers an invalid QVariant.
    void alertAnswers()
    {
        QFETCH(QStringList, buttons);
        QFETCH(int, press);
        QFETCH(QStringList, shown);
        Answered a;
        QObject context;
        Toast::showAlert(QStringLiteral("删除？"), QStringLiteral("不可恢复"), buttons, &context, a.fn());
        QTRY_VERIFY(item(QStringLiteral("alertOverlay")));
        QCOMPARE(item(QStringLiteral("alertTitle"))->property("text").toString(), QStringLiteral("删除？"));
        QCOMPARE(item(QStringLiteral("alertContent"))->property("text").toString(), QStringLiteral("不可恢复"));
        for (int i = 0; i < shown.size(); ++i) {
            QQuickItem *b = item(QStringLiteral("alertButton%1").arg(i));
            QVERIFY(b);
            QCOMPARE(b->property("text").toString(), shown[i]);
        }
        // in order, left to right
        if (shown.size() > 1)
            QVERIFY(item("alertButton0")->mapToScene({0, 0}).x() < item("alertButton1")->mapToScene({0, 0}).x());
        settle();
        if (press >= 0)
            click(item(QStringLiteral("alertButton%1").arg(press)));
        else
            clickOutside();
        QTRY_VERIFY(a.called);
        QCOMPARE(a.value, press >= 0 ? QVariant(press) : QVariant());
        QVERIFY(gone(QStringLiteral("alertOverlay")));
    }

    // The context is deleted while the alert is open. A later dismiss still closes the alert, but
    // the callback never runs.
    void answerDroppedWithItsContext()
    {
        Answered a;
        auto *context = new QObject;
        Toast::showAlert(QStringLiteral("t"), {}, {}, context, a.fn());
        QTRY_VERIFY(item(QStringLiteral("alertOverlay")));
        delete context;
        Toast::dismiss({}, 1);
        QVERIFY(gone(QStringLiteral("alertOverlay")));
        QVERIFY(!a.called);
    }

    // With no layer attached, showAlert opens nothing and answers with an invalid value later on
    // the event loop. The layer is attached again afterwards for the following tests.
    void noLayerAnswersClosed()
    {
        QQuickItem *layer = item(QStringLiteral("overlayLayer"));
        QVERIFY(layer);
        Toast::instance()->attachLayer(nullptr);
        Answered a;
        QObject context;
        Toast::showAlert(QStringLiteral("t"), {}, {}, &context, a.fn());
        QVERIFY(!a.called); // never inside the call
        QTRY_VERIFY(a.called);
        QVERIFY(!a.value.isValid());
        QCOMPARE(Toast::openCount(), 0);
        Toast::instance()->attachLayer(layer);
    }

    void inputDialog_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ok");
        QTest::newRow("ok") << "hello" << true;
        QTest::newRow("ok with nothing typed") << "" << true;
        QTest::newRow("cancel") << "hello" << false;
    }
    // OK answers the typed text, even when it is empty, and Cancel answers an invalid QVariant.
    void inputDialog()
    {
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        Answered a;
        QObject context;
        Toast::showInputDialog(QStringLiteral("密码"), QStringLiteral("四位数字"), &context, a.fn());
        QTRY_VERIFY(item(QStringLiteral("inputOverlay")));
        QCOMPARE(item(QStringLiteral("inputTips"))->property("text").toString(), QStringLiteral("四位数字"));
        QCOMPARE(item(QStringLiteral("inputField"))->property("label").toString(), QStringLiteral("密码"));
        QVERIFY(item(QStringLiteral("pasteButton"))); // the dialog's row offers paste
        settle();
        // Waits for focus so that the key clicks go into the field; the keys are sent as Latin-1
        // characters.
        QTRY_VERIFY(item(QStringLiteral("textField"))->hasActiveFocus());
        for (const QChar c : typed)
            QTest::keyClick(window, c.toLatin1());
        QCOMPARE(item(QStringLiteral("textField"))->property("text").toString(), typed);
        click(item(ok ? QStringLiteral("inputOk") : QStringLiteral("inputCancel")));
        QTRY_VERIFY(a.called);
        QCOMPARE(a.value, ok ? QVariant(typed) : QVariant());
        QVERIFY(gone(QStringLiteral("inputOverlay")));
    }

    void phoneInput_data()
    {
        QTest::addColumn<bool>("serverFails");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QStringList>("received"); // texts sent from the phone
        QTest::addColumn<QString>("closeBy");      // close, outside, back
        QTest::addColumn<QString>("result");
        QTest::newRow("nothing typed, close") << false << "abc" << QStringList{} << "close" << "abc";
        QTest::newRow("phone sends xyz") << false << "abc" << QStringList{"x", "xyz"} << "close" << "xyz";
        QTest::newRow("phone clears it, close restores") << false << "abc" << QStringList{""} << "close" << "abc";
        QTest::newRow("phone clears it, tap outside") << false << "abc" << QStringList{""} << "outside" << "";
        QTest::newRow("empty, tap outside") << false << "" << QStringList{} << "outside" << "";
        QTest::newRow("back keeps the input") << false << "abc" << QStringList{"q"} << "back" << "q";
        QTest::newRow("server cannot start keeps the text") << true << "abc" << QStringList{} << "" << "abc";
    }
    // The last text from the phone wins. Close with an empty input brings back the given text, a
    // tap outside keeps the empty input, and back keeps the input. When the server cannot start,
    // the given text is answered at once with no overlay and no stop call.
    void phoneInput()
    {
        QFETCH(bool, serverFails);
        QFETCH(QString, given);
        QFETCH(QStringList, received);
        QFETCH(QString, closeBy);
        QFETCH(QString, result);
        // Resets the counters and fail flag for each data row.
        inputHost = TestInputHost{};
        inputHost.fail = serverFails;
        // another part's listener is dropped too when the dialog ends
        QObject other;
        // Another owner's listener on the same event; once the dialog ends, listenerCount must be
        // 0, so that listener is gone as well.
        EventBus::on(QStringLiteral("qrInputServer"), &other, [](const QVariant &) {});
        std::optional<QString> answer;
        QObject context;
        Toast::showTVInputQrCode(given, &context, [&](const QString &t) { answer = t; });
        QCOMPARE(inputHost.starts, 1);
        QCOMPARE(inputHost.initial, given);
        if (!serverFails) {
            QTRY_VERIFY(item(QStringLiteral("qrInputOverlay")));
            QVERIFY(item(QStringLiteral("qrAddress"))->property("text").toString().endsWith(
                QStringLiteral("\n\nhttp://127.0.0.1:7700/?t=abc123")));
            // Image.Ready is status 1.
            QTRY_COMPARE(item(QStringLiteral("qrImage"))->property("status").toInt(), 1); // Image.Ready
            QTRY_VERIFY(item(QStringLiteral("qrClose"))->hasActiveFocus());
            for (const QString &text : received)
                EventBus::emit(QStringLiteral("qrInputServer"), text);
            const QString shown = received.isEmpty() ? given : received.last();
            QCOMPARE(item(QStringLiteral("qrCurrentInput"))->property("text").toString(),
                     QStringLiteral("当前输入：") + shown);
            settle();
            if (closeBy == QLatin1String("close"))
                click(item(QStringLiteral("qrClose")));
            else if (closeBy == QLatin1String("outside"))
                clickOutside();
            else
                QTest::keyClick(window, Qt::Key_Escape);
        }
        QTRY_VERIFY(answer.has_value());
        QCOMPARE(*answer, result);
        QCOMPARE(inputHost.stops, serverFails ? 0 : 1);
        QCOMPARE(EventBus::listenerCount(QStringLiteral("qrInputServer")), 0);
        QVERIFY(gone(QStringLiteral("qrInputOverlay")));
    }

    void textFieldRow_data()
    {
        QTest::addColumn<bool>("tv");
        QTest::addColumn<bool>("showPaste");
        QTest::addColumn<bool>("qrShown");
        QTest::addColumn<bool>("pasteShown");
        QTest::newRow("unset tv, paste") << false << true << false << true;
        QTest::newRow("unset tv, no paste") << false << false << false << false;
        QTest::newRow("tv") << true << true << true << false;
    }
    // In TV mode the QR button shows and paste is hidden. Otherwise there is no QR button, and
    // paste follows showPaste.
    void textFieldRow()
    {
        QFETCH(bool, tv);
        QFETCH(bool, showPaste);
        QFETCH(bool, qrShown);
        QFETCH(bool, pasteShown);
        setTv(tv);
        QQmlComponent component(engine, testFile("FieldHost.qml"));
        // The scoped pointer deletes the row when the test returns.
        QScopedPointer<QQuickItem> row(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(row, qPrintable(component.errorString()));
        row->setProperty("showPaste", showPaste);
        // Parented into the window so that clicks sent to the window reach the row.
        row->setParentItem(window->contentItem());
        QCOMPARE(findItem(row.data(), QStringLiteral("qrButton")) != nullptr, qrShown);
        QCOMPARE(findItem(row.data(), QStringLiteral("pasteButton")) != nullptr, pasteShown);
        if (pasteShown) {
            QGuiApplication::clipboard()->setText(QStringLiteral("http://粘贴/源"));
            row->setProperty("text", QStringLiteral("old"));
            click(findItem(row.data(), QStringLiteral("pasteButton")));
            QTRY_COMPARE(row->property("text").toString(), QStringLiteral("http://粘贴/源"));
        }
        if (qrShown) {
            // the QR button runs the phone input with the row's text and submits the result
            inputHost = TestInputHost{};
            row->setProperty("text", QStringLiteral("abc"));
            QSignalSpy submitted(row.data(), SIGNAL(submitted(QString)));
            click(findItem(row.data(), QStringLiteral("qrButton")));
            QTRY_VERIFY(item(QStringLiteral("qrInputOverlay")));
            QCOMPARE(inputHost.initial, QStringLiteral("abc"));
            EventBus::emit(QStringLiteral("qrInputServer"), QStringLiteral("from phone"));
            // A dismiss with no result still submits the latest text from the phone and writes it
            // into the row.
            Toast::dismiss();
            QTRY_COMPARE(submitted.count(), 1);
            QCOMPARE(submitted.at(0).at(0).toString(), QStringLiteral("from phone"));
            QCOMPARE(row->property("text").toString(), QStringLiteral("from phone"));
        }
    }

    // emit calls the listeners registered when it starts, in order. A listener added during the
    // emit waits for the next one, and a listener whose owner is deleted is skipped. An event with
    // no listeners does nothing, and off removes every listener for the event.
    void eventBusEmitsOverASnapshot()
    {
        const QString ev = QStringLiteral("probeEvent");
        EventBus::off(ev);
        QStringList calls;
        QObject keep;
        auto *gone = new QObject;
        EventBus::on(ev, &keep, [&](const QVariant &v) {
            calls << QStringLiteral("first:") + v.toString();
            // added during the emit: not called by this emit
            EventBus::on(ev, &keep, [&](const QVariant &w) { calls << QStringLiteral("late:") + w.toString(); });
        });
        EventBus::on(ev, gone, [&](const QVariant &) { calls << QStringLiteral("dropped"); });
        EventBus::on(ev, &keep, [&](const QVariant &v) { calls << QStringLiteral("second:") + v.toString(); });
        // The owner goes before the emit, so its listener must not run.
        delete gone;
        EventBus::emit(ev, 1);
        QCOMPARE(calls, (QStringList{"first:1", "second:1"}));
        calls.clear();
        EventBus::emit(QStringLiteral("nobody"), 1); // no list: nothing happens
        EventBus::off(ev);
        EventBus::emit(ev, 2);
        QVERIFY(calls.isEmpty());
    }

    void qrImageCarriesTheText()
    {
        const QByteArray text = "http://127.0.0.1:7700/?t=abc123";
        const auto modules = QrImageProvider::modules(text);
        QVERIFY(modules.size() >= 21);
        QrImageProvider provider;
        QSize size;
        // The id has the form dark colour/light colour/percent-encoded text; modules that are set
        // are drawn 102030 and the others f0e0d0.
        const QString id = QStringLiteral("102030/f0e0d0/") + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(text)));
        const QImage img = provider.requestImage(id, &size, QSize(200, 200));
        QCOMPARE(size, QSize(200, 200));
        const int count = int(modules.size()) + 4; // two quiet modules each side
        // For example, 21 modules plus a quiet border of 4 gives 25 cells of 8 px in a 200 px
        // image.
        const double cell = 200.0 / count;
        int checked = 0;
        for (int y = 0; y < modules.size(); ++y) {
            for (int x = 0; x < modules.size(); ++x) {
                // Skips the two quiet modules, then adds half a cell to sample the centre of the
                // module, away from rounding at its edges.
                const QPoint centre(int((x + 2.5) * cell), int((y + 2.5) * cell));
                const QColor expected = modules[y][x] ? QColor(0x10, 0x20, 0x30) : QColor(0xf0, 0xe0, 0xd0);
                QCOMPARE(img.pixelColor(centre), expected);
                ++checked;
            }
        }
        QCOMPARE(checked, int(modules.size() * modules.size()));
        // Pixel (1,1) lies in the quiet zone and must have the light colour.
        QCOMPARE(img.pixelColor(1, 1), QColor(0xf0, 0xe0, 0xd0)); // quiet zone
    }
};

// A full GUI application is needed for the window and the clipboard.
QTEST_MAIN(TestOverlays)
#include "test_overlays.moc"
