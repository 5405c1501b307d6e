/*
 * Drives VideoSourcesController, HomeController, EditVideoHostController and PassWordView through
 * import, checking, install, export, locking and editing of video sources, against a
 * FakeHttpServer on a local port. Each test gets a new documents folder, an empty controller
 * registry, a HomeController stripped of its built-in list, and a new Overlays. Overlays records
 * the toasts and overlays Toast opens, so a test can read them or answer them. An import fills
 * `entries` through praserList, addGroupSources or importFile. Each entry is then checked over
 * HTTP until passFinished, entries are picked, and addSources or confirmAdd writes them through
 * HomeController.
 */
#include "base/log.h"
#include "base/toast.h"
#include "fake_http_server.h"
#include "sources/edit_video_host_controller.h"
#include "sources/home_controller.h"
#include "sources/lock_password.h"
#include "sources/password_view.h"
#include "sources/settings_access.h"
#include "sources/video_sources_controller.h"
#include "storage/video_host_source.h"
#include "test_support.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Records what the overlays show and lets a test answer them.
struct Overlays
{
    // Handed to Toast as its layer and used as the context of every connection below, so those
    // connections end when this object is destroyed.
    QQuickItem layer;
    QStringList toasts;
    QList<QPair<int, QVariantMap>> open; // id, properties
    // Records the kind of every overlay ever opened and is never trimmed on close, so a test can
    // ask whether a given kind appeared at all.
    QStringList kinds;
    Overlays()
    {
        Toast::instance()->attachLayer(&layer);
        QObject::connect(Toast::instance(), &Toast::toastRequested, &layer,
                         [this](const QString &t, int) { toasts << t; });
        QObject::connect(Toast::instance(), &Toast::overlayOpened, &layer,
                         [this](int id, const QString &kind, const QVariantMap &p) {
                             open.append({id, p});
                             kinds << kind;
                         });
        QObject::connect(Toast::instance(), &Toast::overlayClosed, &layer, [this](int id) {
            // A closed overlay is removed from `open` by its id.
            open.removeIf([id](const auto &o) { return o.first == id; });
        });
    }
    ~Overlays()
    {
        // Loops over a copy, because finishing can emit overlayClosed, whose handler removes from
        // `open`; the layer is detached afterwards.
        for (const auto &o : QList(open))
            Toast::instance()->finish(o.first);
        Toast::instance()->attachLayer(nullptr);
    }
    // the newest overlay showing `content`
    int find(const QString &content) const
    {
        // Searches from the newest entry back, matching on the text of the "content" URL; returns
        // 0 when nothing matches, so the result also works as a yes or no.
        for (auto it = open.crbegin(); it != open.crend(); ++it)
            if (it->second.value("content").toUrl().toString().contains(content))
                return it->first;
        return 0;
    }
    QObject *pad() const
    {
        // Finds the newest overlay whose contentProperties carry a "pad" object; returns null when
        // no such overlay is open.
        for (auto it = open.crbegin(); it != open.crend(); ++it)
            if (auto *p = it->second.value("contentProperties").toMap().value("pad").value<QObject *>())
                return p;
        return nullptr;
    }
};

// Builds one entry of an import document; `instance` stays an empty string unless one is given.
Json sourceJson(const QString &api, const QString &name, const QString &instance = {})
{
    Json j = Json::object();
    j["api"] = api.toStdString();
    j["name"] = name.toStdString();
    j["instance"] = instance.toStdString();
    return j;
}

// Non-empty code also sets the instance "obj", so script sources carry an instance name; `locked`
// sets isLock.
VideoHostSourceRealm source(const QString &api, const QString &name, const QString &code = {}, bool locked = false)
{
    VideoHostSourceRealm s(api, name);
    s.code = code;
    if (!code.isEmpty())
        s.instance = QStringLiteral("obj");
    s.isLock = locked;
    return s;
}

QStringList apis(const QList<VideoHostSourceRealm> &list)
{
    QStringList out;
    for (const auto &s : list)
        out << s.api;
    return out;
}
} // namespace

class ManageController : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestSupport::TempDocuments> docs;
    std::unique_ptr<Overlays> overlays;
    // One server for the whole class; it starts listening in initTestCase and has its routes
    // replaced per test.
    FakeHttpServer server;
    HomeController *hc = nullptr;
    VideoSourcesController *vsc = nullptr;
    // A minimal answer with one class and an empty list, served by the routes that are meant to
    // pass the check.
    const QByteArray catalogue = "{\"class\":[{\"type_id\":1,\"type_name\":\"电影\"}],\"list\":[]}";

    // A fresh documents folder holding exactly `installed`.
    void install(const QList<VideoHostSourceRealm> &installed)
    {
        // Goes through addListSource, so the controller's duplicate and index rules apply to the
        // installed sources.
        hc->addListSource(installed);
    }
    // Waits up to 8 s for the checking pass to finish, which is longer than the 6000 ms delay of
    // the slow route.
    void waitPass() { QVERIFY(TestSupport::waitFor([this] { return vsc->passFinished(); }, 8000)); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(server.listen()); }
    void init()
    {
        // The documents folder and Overlays exist before the registry is cleared and new
        // controllers are made, so those controllers read the new folder.
        docs = std::make_unique<TestSupport::TempDocuments>();
        overlays = std::make_unique<Overlays>();
        ControllerRegistry::instance()->clear();
        hc = getOrPutController<HomeController>();
        // start from an empty source list, not the built-in one
        for (const auto &s : hc->sourceList())
            hc->deleteSource(s);
        vsc = getOrPutController<VideoSourcesController>();
        // Request counts start from zero in every test.
        server.clearRequests();
    }
    void cleanup()
    {
        ControllerRegistry::instance()->clear();
        overlays.reset();
        docs.reset();
    }

    // "text" supplies the array as JSON text and "decoded" as parsed JSON; both open a sheet with
    // two entries. A single object, a non-JSON string, an entry whose api is a number, or "[]"
    // each give a toast starting with the row's text and no sheet; entries -1 marks these failure
    // rows.
    void parse_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<int>("entries");
        QTest::newRow("array as text") << "text" << "" << 2;
        QTest::newRow("array decoded") << "decoded" << "" << 2;
        QTest::newRow("one object") << "object" << "解析失败" << -1;
        QTest::newRow("not json") << "garbage" << "解析失败" << -1;
        QTest::newRow("wrong kinds") << "wrongKinds" << "解析失败" << -1;
        QTest::newRow("empty array") << "empty" << "解析数据为空～" << -1;
    }
    void parse()
    {
        QFETCH(QString, kind);
        QFETCH(QString, toast);
        QFETCH(int, entries);
        Json array = Json::array({sourceJson(server.url("/a"), "A"), sourceJson(server.url("/b"), "B")});
        Json data;
        if (kind == "text") data = array.dump();
        else if (kind == "decoded") data = array;
        else if (kind == "object") data = sourceJson("http://x.test/", "X");
        else if (kind == "garbage") data = "<html>";
        else if (kind == "wrongKinds") data = Json::array({Json{{"api", 5}}});
        else data = "[]";
        QSignalSpy sheet(vsc, &VideoSourcesController::importSheetRequested);
        // The second argument is the address the list came from.
        vsc->praserList(data, server.url("/list.json"));
        if (entries < 0) {
            QVERIFY2(overlays->toasts.join('|').startsWith(toast), qPrintable(overlays->toasts.join('|')));
            QCOMPARE(sheet.count(), 0);
        } else {
            QCOMPARE(sheet.count(), 1);
            QCOMPARE(vsc->entries().size(), entries);
            QVERIFY(overlays->find("AddVideoSourcesListView"));
        }
        // fetching and parsing never records the subscription
        QVERIFY(vsc->subscribeSources().isEmpty());
    }

    // Answers of a real server: an API entry that answers passes, a slow one
    // fails after the 3 s limit, a script with the installed code is a repeat,
    // an empty script fails; a retest asks only the failed entries again.
    void testPass()
    {
        server.route("/ok", FakeHttpServer::json(catalogue));
        server.route("/missing", FakeHttpServer::text("gone", 404));
        auto slow = FakeHttpServer::json(catalogue);
        slow.delayMs = 6000;
        server.route("/slow", slow);
        server.route("/new.js", FakeHttpServer::text("var A = {};", 200));
        server.route("/same.js", FakeHttpServer::text("var B = {};", 200));
        server.route("/empty.js", FakeHttpServer::text("", 200));
        // The installed code equals what /same.js serves, which is what makes that entry a repeat.
        install({source(server.url("/same.js"), "B", "var B = {};")});
        Json doc = Json::array({sourceJson(server.url("/ok"), "ok"), sourceJson(server.url("/slow"), "slow"),
                                sourceJson(server.url("/new.js"), "new", "A"),
                                sourceJson(server.url("/same.js"), "same", "B"),
                                sourceJson(server.url("/empty.js"), "empty", "C"),
                                sourceJson(server.url("/missing"), "missing")});
        vsc->praserList(doc);
        // Right after parsing, all six entries are in the checking state, before any answer
        // arrives.
        QCOMPARE(vsc->entries().size(), 6);
        for (const auto &e : vsc->entries())
            QCOMPARE(e.state, VideoSourceState::checking);
        waitPass();
        // ok and new pass; slow, empty and missing fail; same counts as a repeat and is dropped
        // from the entries.
        QCOMPARE(vsc->successCount(), 2);
        QCOMPARE(vsc->errorCount(), 3);
        QCOMPARE(vsc->repeatCount(), 1);
        QHash<QString, int> states;
        for (const auto &e : vsc->entries())
            states[e.source.name] = e.state;
        QCOMPARE(states.value("ok"), int(VideoSourceState::success));
        QCOMPARE(states.value("slow"), int(VideoSourceState::error));
        QCOMPARE(states.value("new"), int(VideoSourceState::success));
        QVERIFY(!states.contains("same"));
        QCOMPARE(states.value("empty"), int(VideoSourceState::error));
        QCOMPARE(states.value("missing"), int(VideoSourceState::error));
        // The script text fetched during the check is stored on the entry.
        for (const auto &e : vsc->entries())
            if (e.source.name == "new")
                QCOMPARE(e.source.code, QString("var A = {};"));

        server.route("/missing", FakeHttpServer::json(catalogue));
        // Passed entries keep their state, so successCount is 2 at once. Only failed entries are
        // asked again: /ok and /new.js each see one request and /missing sees two. Once /missing
        // now passes, slow and empty are the two errors left.
        vsc->checkAllAddSource();
        QCOMPARE(vsc->successCount(), 2); // usable ones count at once
        waitPass();
        QCOMPARE(server.requestsTo("/ok").size(), 1);
        QCOMPARE(server.requestsTo("/new.js").size(), 1);
        QCOMPARE(server.requestsTo("/missing").size(), 2);
        QCOMPARE(vsc->successCount(), 3);
        QCOMPARE(vsc->errorCount(), 2);
    }

    // The switches of the sheet reach new and replaced sources alike.
    void installs_data()
    {
        QTest::addColumn<bool>("importLock");
        QTest::addColumn<bool>("importNoHistory");
        QTest::newRow("plain") << false << false;
        QTest::newRow("import lock") << true << false;
        QTest::newRow("no history") << false << true;
    }
    void installs()
    {
        QFETCH(bool, importLock);
        QFETCH(bool, importNoHistory);
        server.route("/ok", FakeHttpServer::json(catalogue));
        server.route("/s.js", FakeHttpServer::text("var S = 2;"));
        // The installed /s.js/ has a trailing slash and older code, so the import of /s.js counts
        // as the same address with new code and replaces it in place.
        install({source(server.url("/other"), "other"), source(server.url("/s.js/"), "old", "var S = 1;")});
        vsc->setImportLock(importLock);
        vsc->setImportNoHistory(importNoHistory);
        vsc->praserList(Json::array({sourceJson(server.url("/ok"), "new"), sourceJson(server.url("/s.js"), "s", "S"),
                                     sourceJson(server.url("/OTHER").replace("http://", "HTTP://"), "dup")}));
        QCOMPARE(vsc->repeatCount(), 0); // the path keeps its case: not the installed one
        waitPass();
        // Picks "new" and "s" but leaves "dup" unpicked.
        vsc->toggleEntry(0);
        vsc->toggleEntry(1);
        QCOMPARE(vsc->addCount(), 2);
        bool done = false;
        vsc->addSources([&] { done = true; });
        // No password is set, so the callback has already run by the time addSources returns.
        QVERIFY(done);
        const auto list = hc->sourceList();
        // The replaced source keeps its stored address and position, and the new source is
        // appended at the end.
        QCOMPARE(apis(list), (QStringList{server.url("/other"), server.url("/s.js/"), server.url("/ok")}));
        for (int i : {1, 2}) {
            QCOMPARE(list[i].isLock, importLock);
            QCOMPARE(list[i].noHistory, importNoHistory);
        }
        QCOMPARE(list[1].code, QString("var S = 2;"));
        // The untouched installed source keeps its own lock state.
        QCOMPARE(list[0].isLock, false);
    }

    // Replacing an installed locked source keeps its lock unless the password is given.
    void replaceLocked_data()
    {
        QTest::addColumn<QString>("password");
        // The rows cover three cases: with no password the lock is dropped without a pad, with the
        // right digits it is dropped, and closing the pad keeps it.
        QTest::addColumn<int>("answer"); // 0 no pad expected, 1 digits given, 2 pad closed
        QTest::addColumn<bool>("locked");
        QTest::newRow("no password set") << "" << 0 << false;
        QTest::newRow("password given") << "12" << 1 << false;
        QTest::newRow("pad closed") << "12" << 2 << true;
    }
    void replaceLocked()
    {
        QFETCH(QString, password);
        QFETCH(int, answer);
        QFETCH(bool, locked);
        server.route("/s.js", FakeHttpServer::text("var S = 2;"));
        // The password is stored as a digest; an empty string means no password is set.
        SettingsAccess::setPassword(password.isEmpty() ? QString() : LockPassword::digest(password));
        install({source(server.url("/s.js/"), "old", "var S = 1;", true)});
        vsc->praserList(Json::array({sourceJson(server.url("/s.js"), "new", "S")}));
        waitPass();
        QCOMPARE(vsc->successCount(), 1); // new code: an update
        vsc->toggleEntry(0);
        bool done = false;
        vsc->addSources([&] { done = true; });
        auto *pad = qobject_cast<PassWordView *>(overlays->pad());
        // The pad appears only when a password is set.
        QCOMPARE(pad != nullptr, answer != 0);
        if (answer == 1) {
            // Pressing the last correct digit answers without a confirm, just as in the password
            // test.
            pad->press(1);
            pad->press(2);
        } else if (answer == 2) {
            // Closing the pad counts as a refusal.
            Toast::dismiss();
        }
        QVERIFY(TestSupport::waitFor([&] { return done; }));
        const auto list = hc->sourceList();
        // Replaced in place: the stored address with its trailing slash stays, while the name and
        // code come from the import.
        QCOMPARE(list.size(), 1); // replaced, not added beside it
        QCOMPARE(list[0].api, server.url("/s.js/"));
        QCOMPARE(list[0].name, QString("new"));
        QCOMPARE(list[0].code, QString("var S = 2;"));
        QCOMPARE(list[0].isLock, locked);
    }

    void subscriptionOnConfirm()
    {
        server.route("/ok", FakeHttpServer::json(catalogue));
        // The route is matched by path, so the query string only travels along with the address.
        const QString listUrl = server.url("/list.json?token=secret");
        server.route("/list.json", FakeHttpServer::json(Json::array({sourceJson(server.url("/ok"), "ok")}).dump().c_str()));
        QStringList logged;
        VornaLog::setSink([&](const QString &tag, const QString &text) { logged << tag + ":" + text; });
        // Round 0 imports the list and confirms it. Round 1 imports it again, and the single entry
        // is now a repeat. importUrl holds the list address in both rounds, but the subscription
        // is stored only by confirmAdd.
        for (int round = 0; round < 2; ++round) {
            vsc->addGroupSources(listUrl);
            QVERIFY(TestSupport::waitFor([this] { return vsc->entries().size() == 1 || vsc->repeatCount() == 1; }));
            QCOMPARE(vsc->importUrl(), listUrl);
            if (round == 0) {
                QVERIFY(vsc->subscribeSources().isEmpty());
                waitPass();
                vsc->addSouresChangeAllState();
                vsc->confirmAdd();
            }
        }
        VornaLog::setSink({});
        // Importing the same list twice still records one subscription.
        QCOMPARE(vsc->subscriptionUrls(), QStringList{listUrl});
        QCOMPARE(hc->sourceList().size(), 1);
        // The log shows that a request started, but neither the query value nor any part of the
        // response body.
        QVERIFY(!logged.join('\n').contains("secret"));
        QVERIFY(!logged.join('\n').contains("type_name"));
        QVERIFY(logged.join('\n').contains("添加源列表:开始请求网络："));
        // a file import records none
        vsc->importText(Json::array({sourceJson(server.url("/ok2"), "ok2")}).dump().c_str());
        QCOMPARE(vsc->subscriptionUrls().size(), 1);
    }

    void refusedAddresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("file") << "file:///etc/passwd";
        QTest::newRow("javascript") << "javascript:alert(1)";
        QTest::newRow("ftp") << "ftp://127.0.0.1/list.json";
    }
    // Schemes other than http are refused before any request, with a failure toast and no overlay
    // of kind "hud".
    void refusedAddresses()
    {
        QFETCH(QString, url);
        vsc->addGroupSources(url);
        QVERIFY(overlays->toasts.value(0).startsWith("解析失败"));
        QVERIFY(!overlays->kinds.contains("hud"));
    }

    void exportRoundTrip()
    {
        // The name, remark and class list hold quotes and backslashes, to check that escaping
        // survives export and import.
        auto tricky = source(server.url("/q"), QStringLiteral("引号\"名\"\\反斜杠\\"));
        tricky.remark = QStringLiteral("C:\\path\\\"x\"");
        tricky.displayClassList = {QStringLiteral("a\\b"), "\"c\""};
        install({tricky, source(server.url("/plain"), "plain")});
        vsc->setManagerState(VideoSourceManagerState::export_);
        vsc->selectAll();
        QCOMPARE(vsc->selectedCount(), 2);
        QTemporaryDir dir;
        const QString path = dir.filePath("sources.json");
        QVERIFY(vsc->exportSources(QUrl::fromLocalFile(path)));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Parsing with exceptions off yields a discarded value instead of throwing, so a malformed
        // file fails is_array.
        const Json doc = Json::parse(f.readAll().toStdString(), nullptr, false);
        QVERIFY(doc.is_array());
        QCOMPARE(doc.size(), size_t(2));
        // Exported entries leave out code and index.
        QVERIFY(!doc[0].contains("code"));
        QVERIFY(!doc[0].contains("index"));
        for (const auto &s : hc->sourceList())
            hc->deleteSource(s);
        // Both addresses must answer so that the reimported entries pass the check.
        server.route("/q", FakeHttpServer::json(catalogue));
        server.route("/plain", FakeHttpServer::json(catalogue));
        vsc->importFile(QUrl::fromLocalFile(path));
        waitPass();
        vsc->addSouresChangeAllState();
        vsc->addSources();
        const auto list = hc->sourceList();
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0].name, tricky.name);
        QCOMPARE(list[0].remark, tricky.remark);
        QCOMPARE(list[0].displayClassList, tricky.displayClassList);
    }

    // Walks one stored password through no password, setting it, a wrong entry, a right entry,
    // setting it again, a cancelled set, and removal.
    void password()
    {
        bool answered = false, result = false;
        auto done = [&](bool ok) { answered = true; result = ok; };
        SettingsAccess::setPassword({});
        // check mode with no password: true at once, nothing shown
        PassWordView::showPassWordView(nullptr, done);
        QVERIFY(answered && result);
        QVERIFY(overlays->open.isEmpty());

        // set "1 3 4"
        answered = false;
        PassWordView::showPassWordView(nullptr, done, true);
        auto *pad = qobject_cast<PassWordView *>(overlays->pad());
        QVERIFY(pad);
        QCOMPARE(pad->title(), QString("设置密码"));
        for (int d : {1, 3, 4})
            pad->press(d);
        QCOMPARE(pad->maskedText(), QString("***"));
        pad->confirm();
        QVERIFY(TestSupport::waitFor([&] { return answered; }));
        QVERIFY(result);
        const QString first = SettingsAccess::password();
        // The stored value is a pbkdf2-sha256 digest, not the digits themselves, and the toast
        // shows them masked.
        QVERIFY(first.startsWith("pbkdf2-sha256$"));
        QVERIFY(!first.contains("134"));
        QVERIFY(overlays->toasts.contains("密码为：***"));

        // a wrong first digit can never match
        answered = false;
        PassWordView::showPassWordView(nullptr, done);
        pad = qobject_cast<PassWordView *>(overlays->pad());
        QVERIFY(pad);
        // After a wrong first digit, further presses never answer; only closing the pad answers,
        // with false.
        for (int d : {2, 1, 3, 4})
            pad->press(d);
        QVERIFY(!answered);
        Toast::dismiss(); // closed by a tap outside
        QVERIFY(TestSupport::waitFor([&] { return answered; }));
        QVERIFY(!result);

        // the right digits close it at the last press
        answered = false;
        PassWordView::showPassWordView(nullptr, done);
        pad = qobject_cast<PassWordView *>(overlays->pad());
        pad->press(1);
        pad->press(3);
        QVERIFY(!answered);
        pad->press(4);
        QVERIFY(TestSupport::waitFor([&] { return answered; }));
        QVERIFY(result);

        // the same digits again give another digest; a closed set pad stores nothing
        answered = false;
        PassWordView::showPassWordView(nullptr, done, true);
        pad = qobject_cast<PassWordView *>(overlays->pad());
        for (int d : {1, 3, 4})
            pad->press(d);
        pad->confirm();
        QVERIFY(TestSupport::waitFor([&] { return answered; }));
        // The same digits stored again give a different stored value, so a test cannot compare
        // digests to detect the same password.
        QVERIFY(SettingsAccess::password() != first);
        answered = false;
        const QString second = SettingsAccess::password();
        PassWordView::showPassWordView(nullptr, done, true);
        qobject_cast<PassWordView *>(overlays->pad())->press(2);
        Toast::dismiss();
        QVERIFY(TestSupport::waitFor([&] { return answered; }));
        QVERIFY(!result);
        // Closing a set pad answers false and leaves the stored value as it was.
        QCOMPARE(SettingsAccess::password(), second);

        // confirming with no digits removes the lock
        answered = false;
        PassWordView::showPassWordView(nullptr, done, true);
        qobject_cast<PassWordView *>(overlays->pad())->confirm();
        QVERIFY(TestSupport::waitFor([&] { return answered; }));
        QCOMPARE(SettingsAccess::password(), QString());
        answered = false;
        PassWordView::showPassWordView(nullptr, done);
        QVERIFY(answered && result);
    }

    void editorSavesNewAddress()
    {
        install({source(server.url("/a"), "a"), source(server.url("/b"), "b"), source(server.url("/c"), "c")});
        // Makes the edited source the current one, so the save must also update the current-source
        // setting.
        SettingsAccess::setCurrentSource(hc->sourceList()[1]);
        auto *editor = getOrPutController<EditVideoHostController>(
            [this] { return new EditVideoHostController(server.url("/b")); }, server.url("/b"));
        QVERIFY(editor->found());
        editor->setProperty("api", server.url("/b2"));
        editor->setProperty("name", "b2");
        // Saving a new api replaces the entry in place and moves the current-source setting to the
        // new address.
        QVERIFY(editor->save());
        QCOMPARE(apis(hc->sourceList()), (QStringList{server.url("/a"), server.url("/b2"), server.url("/c")}));
        QCOMPARE(hc->sourceList()[1].name, QString("b2"));
        QCOMPARE(SettingsAccess::currentSourceApi(), server.url("/b2"));
        // stored as well: a fresh controller reads it back
        ControllerRegistry::instance()->clear();
        hc = getOrPutController<HomeController>();
        QCOMPARE(apis(hc->sourceList()), (QStringList{server.url("/a"), server.url("/b2"), server.url("/c")}));
    }

    // The second source is locked and a password is set, which is what hides it from the export
    // pickers below.
    void manageModes()
    {
        install({source(server.url("/a"), "a"), source(server.url("/l"), "l", {}, true)});
        SettingsAccess::setPassword(LockPassword::digest("1"));
        vsc->setManagerState(VideoSourceManagerState::delete_);
        const auto rows = vsc->sourceRows();
        QCOMPARE(rows[1].toMap().value("title").toString(), QString("源1"));
        QCOMPARE(rows[1].toMap().value("remark").toString(), QString());
        vsc->selectAll();
        QCOMPARE(vsc->selectedCount(), 2); // every source in manage mode
        vsc->setManagerState(VideoSourceManagerState::export_);
        QCOMPARE(vsc->selectedCount(), 0); // a new mode starts empty
        vsc->itemClick(1);
        QCOMPARE(vsc->selectedCount(), 0); // hidden sources are not exported
        vsc->selectAll();
        QCOMPARE(vsc->selectedCount(), 1); // only what the pickers show
    }
};

QTEST_MAIN(ManageController)
#include "manage_controller.moc"
