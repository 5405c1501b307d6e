// The detail page's sheets and information rows, driven with mouse and key
// events: the minute-and-second picker, the skip-section sheet, the
// other-sources sheet and the rows of the information list.
#include "base/config.h"
#include "base/controller_registry.h"
#include "base/toast.h"
#include "base/tools.h"
#include "detail/video_detail_controller.h"
#include "detail_fixtures.h"
#include "detail_sheet_support.h"
#include "fake_http_server.h"
#include "sources/home_controller.h"
#include "storage/skip_time_section.h"
#include "test_support.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "vorna_qml_plugins.h"

using namespace TestSupport;
using namespace DetailSheets;

class TestDetailSheets : public QObject
{
    Q_OBJECT
    TempDocuments m_docs;
    FakeHttpServer m_server;
    VideoHostSourceRealm m_api;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QObject> m_view;

    // Gets the controller for an id straight from forItem, each call with a new serial counting up
    // from 5001, and waits up to 15 s for loading to end; the wait's result is ignored, so callers
    // check loadState themselves.
    VideoDetailController *open(const QString &id)
    {
        VideoDetailModel item;
        item.vodId = id;
        item.host = m_api;
        static quint64 serial = 5000;
        auto *c = VideoDetailController::forItem(item, ++serial);
        waitFor([&] { return c->loadState() != LoadStateEnum::loading; }, 15000);
        return c;
    }
    // One of the detail views in a window of `size`.
    QQuickItem *show(const QString &file, const QVariantMap &properties, QSize size = {480, 800})
    {
        // The old view goes first, before the window that holds its items is replaced.
        m_view.reset();
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(size);
        m_window->show();
        QQmlComponent component(m_engine.get(), QUrl("qrc:/qt/qml/Vorna/Detail/" + file));
        // A load error is logged and null returned, so the caller's QVERIFY fails with the reason
        // in the log.
        if (!component.isReady()) {
            qWarning() << component.errorString();
            return nullptr;
        }
        m_view.reset(component.createWithInitialProperties(properties));
        auto *item = qobject_cast<QQuickItem *>(m_view.get());
        if (!item)
            return nullptr;
        item->setParentItem(m_window->contentItem());
        item->setSize(QSizeF(size));
        // Clicks and layout checks need the window exposed first.
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            return nullptr;
        return item;
    }
    // Text of the last toast, or empty when no toast came.
    static QString lastToast(const QSignalSpy &spy) { return spy.isEmpty() ? QString() : spy.last().at(0).toString(); }
    // The factor of 1000000 means toStringShort is handed microseconds; 90 s becomes 90000000.
    static QString shortTime(int seconds) { return ExStr::toStringShort(qint64(seconds) * 1000000); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.listen());
        // Ids 9 and 10 get the full and sparse information details, other ids the two-line detail,
        // and a request without ids an empty list.
        m_server.route("/api", [](const FakeHttpServer::Request &r) {
            const QString id = r.query.queryItemValue("ids");
            if (id == "9")
                return FakeHttpServer::json(DetailFixtures::infoDetail);
            if (id == "10")
                return FakeHttpServer::json(DetailFixtures::sparseDetail);
            if (!id.isEmpty())
                return FakeHttpServer::json(DetailFixtures::detailJson);
            return FakeHttpServer::json(R"({"list":[]})");
        });
        // The second source answers only searches, those with a wd query, so it supplies matches
        // but no page of its own.
        m_server.route("/other", [](const FakeHttpServer::Request &r) {
            if (r.query.hasQueryItem("wd"))
                return FakeHttpServer::json(DetailFixtures::otherSearch);
            return FakeHttpServer::json(R"({"list":[]})");
        });
        m_api = VideoHostSourceRealm(m_server.url("/api"), "接口源");
        {
            // The store object is destroyed at the brace, after both sources are added and before
            // the home controller is created.
            RealmVideoHostSource store;
            QVERIFY(store.addList({m_api, VideoHostSourceRealm(m_server.url("/other"), "另一源")}).ok());
        }
        HomeController::instance();
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath("qrc:/qt/qml");
    }
    void cleanup()
    {
        m_view.reset();
        m_window.reset();
        // Landscape is shared config, so it is set back after every case to leave the next one in
        // portrait.
        Config::setLandscape(false);
    }
    void cleanupTestCase() { ControllerRegistry::instance()->clear(); }

    // --- minute-and-second picker ---------------------------------------------------

    void pickerStartsAtTheDuration_data()
    {
        QTest::addColumn<int>("minMinute");
        QTest::addColumn<int>("maxMinute");
        QTest::addColumn<int>("duration");
        QTest::addColumn<int>("minuteItem");
        QTest::addColumn<int>("secondItem");
        // Minutes 5 to 10 and 440 s (7:20) put the minute wheel at item 7 - 5 = 2 and the seconds
        // at 20; 3725 s is 62:05, and 659 s is 10:59, the last minute item.
        QTest::newRow("7:20 from minute 5") << 5 << 10 << 440 << 2 << 20;
        QTest::newRow("zero") << 0 << 120 << 0 << 0 << 0;
        QTest::newRow("an hour and more") << 0 << 120 << 3725 << 62 << 5;
        QTest::newRow("last item") << 0 << 10 << 659 << 10 << 59;
    }
    void pickerStartsAtTheDuration()
    {
        QFETCH(int, minMinute);
        QFETCH(int, maxMinute);
        QFETCH(int, duration);
        QFETCH(int, minuteItem);
        QFETCH(int, secondItem);
        QQuickItem *picker = show("FDatePickerView.qml", {{"minMinute", minMinute}, {"maxMinute", maxMinute}, {"duration", duration}});
        QVERIFY(picker);
        QQuickItem *minutes = named(picker, "minuteWheel");
        QQuickItem *seconds = named(picker, "secondWheel");
        QVERIFY(minutes && seconds);
        // the wheels hold exactly the minutes of the bounds and the 60 seconds
        QCOMPARE(minutes->property("count").toInt(), maxMinute - minMinute + 1);
        QCOMPARE(seconds->property("count").toInt(), 60);
        QCOMPARE(minutes->property("currentIndex").toInt(), minuteItem);
        QCOMPARE(seconds->property("currentIndex").toInt(), secondItem);
        QVERIFY(textsOf(picker).contains(QStringLiteral("分")));
        QVERIFY(textsOf(picker).contains(QStringLiteral("秒")));
    }

    void pickerReportsTheTurnedValue_data()
    {
        QTest::addColumn<int>("duration");
        QTest::addColumn<int>("minuteSteps"); // key presses down the minute wheel (negative: up)
        QTest::addColumn<int>("secondSteps");
        QTest::addColumn<int>("reported");
        // minMinute 5 and maxMinute 10
        QTest::newRow("a minute on") << 440 << 1 << 0 << 8 * 60 + 20;
        QTest::newRow("seconds only keep the minutes") << 440 << 0 << 3 << 7 * 60 + 23;
        QTest::newRow("both") << 440 << -2 << 39 << 5 * 60 + 59;
        QTest::newRow("to the last minute") << 440 << 3 << 0 << 10 * 60 + 20;
        // an end not yet set, below the start's minute: the wheel shows 5:00 and the seconds go with it
        QTest::newRow("seconds from below the first minute") << 0 << 0 << 10 << 5 * 60 + 10;
    }
    void pickerReportsTheTurnedValue()
    {
        QFETCH(int, duration);
        QFETCH(int, minuteSteps);
        QFETCH(int, secondSteps);
        QFETCH(int, reported);
        QQuickItem *picker = show("FDatePickerView.qml", {{"minMinute", 5}, {"maxMinute", 10}, {"duration", duration}});
        QVERIFY(picker);
        QSignalSpy changed(picker, SIGNAL(changed(int)));
        QQuickItem *minutes = named(picker, "minuteWheel");
        QQuickItem *seconds = named(picker, "secondWheel");
        const int minuteBefore = minutes->property("currentIndex").toInt();
        // Keys go straight to each wheel as a focused wheel would get them; zero steps send
        // nothing.
        key(minutes, minuteSteps >= 0 ? Qt::Key_Down : Qt::Key_Up, qAbs(minuteSteps));
        key(seconds, Qt::Key_Down, secondSteps);
        // quick turns: only the last value is reported, once, after the wheels rest
        QVERIFY(changed.wait(2000));
        // The extra half second would catch a late second report.
        QTest::qWait(500);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.last().at(0).toInt(), reported);
        // The minute index moves by exactly the steps, so no step was lost or clamped in these
        // rows.
        QCOMPARE(minutes->property("currentIndex").toInt(), minuteBefore + minuteSteps);
        QCOMPARE(picker->property("value").toInt(), reported);
    }

    void pickerFollowsANewDuration()
    {
        QQuickItem *picker = show("FDatePickerView.qml", {{"minMinute", 0}, {"maxMinute", 120}, {"duration", 0}});
        QVERIFY(picker);
        QSignalSpy changed(picker, SIGNAL(changed(int)));
        // 95 * 60 + 7 = 5707 s should bring the wheels to minute 95 and second 7.
        picker->setProperty("duration", 95 * 60 + 7);
        QQuickItem *minutes = named(picker, "minuteWheel");
        QQuickItem *seconds = named(picker, "secondWheel");
        QVERIFY(waitFor([&] { return minutes->property("currentIndex").toInt() == 95; }, 2000));
        QCOMPARE(seconds->property("currentIndex").toInt(), 7);
        QTest::qWait(500);
        // the parent's own value is not reported back
        QCOMPARE(changed.size(), 0);
    }

    // --- skip-section sheet ---------------------------------------------------------

    void sectionSheetAddsRefusesAndDeletes()
    {
        auto *c = open("7");
        QCOMPARE(c->loadState(), int(LoadStateEnum::success));
        // Starts from no sections, whatever the controller loaded for this name.
        c->setTimeSections({});
        QQuickItem *sheet = show("VideoTimeSectonView.qml", {{"controller", QVariant::fromValue<QObject *>(c)}});
        QVERIFY(sheet);
        QSignalSpy toasts(Toast::instance(), SIGNAL(toastRequested(QString, int)));
        QVERIFY(textsOf(sheet).contains(QStringLiteral("添加跳过区间")));
        // The add button only appears in add mode.
        QVERIFY(!named(sheet, "addButton"));

        // a section from 1:00 to 2:00 picked on the wheels
        QVERIFY(click(named(sheet, "addModeButton")));
        QVERIFY(c->isAddTimeSection());
        QVERIFY(named(sheet, "addButton") && named(sheet, "cancelButton") && named(sheet, "outroToggle"));
        QQuickItem *picker = named(sheet, "datePicker");
        QVERIFY(picker);
        // One step down from 0:00 to 1:00 sets the start to 60 through the picker's report.
        key(named(picker, "minuteWheel"), Qt::Key_Down);
        QVERIFY(waitFor([&] { return c->addStartTime() == 60; }, 2000));
        QCOMPARE(named(sheet, "startTime")->property("text").toString(), shortTime(60));
        // Clicking the end field switches the picker from the start to the end.
        QVERIFY(click(named(sheet, "endTime")));
        QVERIFY(!c->isEditStartTime());
        picker = named(sheet, "datePicker");
        // the end's wheel starts at the start's minute
        QCOMPARE(picker->property("minMinute").toInt(), 1);
        QTest::qWait(700); // the wheels move to the new time 300 ms after the switch
        key(named(picker, "minuteWheel"), Qt::Key_Down);
        QVERIFY(waitFor([&] { return c->addEndTime() == 120; }, 2000));
        QCOMPARE(named(sheet, "endTime")->property("text").toString(), shortTime(120));
        QVERIFY(click(named(sheet, "addButton")));
        QCOMPARE(c->timeSections(), (QList<QList<int>>{{60, 120}}));
        QVERIFY(!c->isAddTimeSection());
        QVERIFY(c->isEditStartTime());
        // A successful add leaves add mode, returns to editing the start and resets the start to
        // 0.
        QCOMPARE(c->addStartTime(), 0);
        QVERIFY(waitFor([&] { return textsOf(named(sheet, "sectionList")).contains(shortTime(120)); }, 2000));
        {
            RealmVideoTimeSection store;
            // Sections are stored under the detail's name, not its id.
            QCOMPARE(store.getSection("名字").value, (QList<QList<int>>{{60, 120}}));
        }

        // refusals: the text shows and the list stays
        struct Refused { int start, end; const char *text; };
        // Both ends are set directly: 90..150 overlaps 60..120, 30..60 shares second 60, and
        // 150..0 ends before it starts.
        for (const Refused &r : {Refused{90, 150, "添加失败，与已有跳过区间重合"}, Refused{30, 60, "添加失败，与已有跳过区间重合"},
                                 Refused{150, 0, "结束时间必须大于开始时间"}}) {
            QVERIFY(click(named(sheet, "addModeButton")));
            c->setAddStartTime(r.start);
            c->setAddEndTime(r.end);
            QVERIFY(click(named(sheet, "addButton")));
            QCOMPARE(lastToast(toasts), QString::fromUtf8(r.text));
            QCOMPARE(c->timeSections(), (QList<QList<int>>{{60, 120}}));
            // A refused add keeps add mode on, so cancel is needed before the next try.
            QVERIFY(c->isAddTimeSection());
            QVERIFY(click(named(sheet, "cancelButton")));
            QVERIFY(!c->isAddTimeSection());
        }

        // the outro by its length, 1:30; a second one is refused
        QVERIFY(click(named(sheet, "addModeButton")));
        QVERIFY(click(named(sheet, "outroToggle")));
        QVERIFY(waitFor([&] { return textsOf(sheet).contains(QStringLiteral("设置片尾时长")); }, 2000));
        picker = named(sheet, "datePicker");
        // In outro mode the picker is capped at 10 minutes.
        QCOMPARE(picker->property("maxMinute").toInt(), 10);
        // One minute down and 30 seconds down give 90 s, stored as the outro marker paired with
        // that length.
        key(named(picker, "minuteWheel"), Qt::Key_Down);
        key(named(picker, "secondWheel"), Qt::Key_Down, 30);
        // Waits past the picker's settling delay so 90 s is reported before adding.
        QTest::qWait(600);
        QVERIFY(click(named(sheet, "addButton")));
        QCOMPARE(c->timeSections(), (QList<QList<int>>{{60, 120}, {VideoDetailController::kOutroMarker, 90}}));
        QVERIFY(waitFor([&] { return textsOf(named(sheet, "sectionList")).contains(QStringLiteral("片尾时长")); }, 2000));
        const QStringList rows = textsOf(named(sheet, "sectionList"));
        const qsizetype outro = rows.indexOf(QStringLiteral("片尾时长"));
        // The outro row shows its label, a dash in place of a start, and its length.
        QCOMPARE(rows.mid(outro, 3), (QStringList{"片尾时长", "-", shortTime(90)}));
        QVERIFY(click(named(sheet, "addModeButton")));
        QVERIFY(click(named(sheet, "addButton")));
        // The expected toast is the outro refusal, and the list keeps its two entries.
        QCOMPARE(lastToast(toasts), QStringLiteral("已存在片尾"));
        QCOMPARE(c->timeSections().size(), 2);
        QVERIFY(click(named(sheet, "cancelButton")));

        // deleting the section row keeps the outro, in the sheet and in the store
        const auto deletes = allNamed(named(sheet, "sectionList"), "deleteSection");
        QCOMPARE(deletes.size(), 2);
        QVERIFY(click(deletes.constFirst())); // sorted by start: the 1:00 section first
        QCOMPARE(c->timeSections(), (QList<QList<int>>{{VideoDetailController::kOutroMarker, 90}}));
        QVERIFY(waitFor([&] { return allNamed(named(sheet, "sectionList"), "deleteSection").size() == 1; }, 2000));
        {
            RealmVideoTimeSection store;
            QCOMPARE(store.getSection("名字").value, (QList<QList<int>>{{VideoDetailController::kOutroMarker, 90}}));
        }
    }

    // --- other-sources sheet --------------------------------------------------------

    void sourcesSheetListsMatchesAndSwitches()
    {
        auto *c = open("7");
        QCOMPARE(c->loadState(), int(LoadStateEnum::success));
        QQuickItem *sheet = show("VideoDetailPresentSourcesView.qml", {{"controller", QVariant::fromValue<QObject *>(c)}});
        QVERIFY(sheet);
        // the page's own source first, then the two matches of the other source
        QVERIFY(waitFor([&] { return named(sheet, "matchEntry_2"); }, 10000));
        // The page's own entry reads name, source and latest episode; 第4集 is the last of the
        // current line's four.
        const QStringList own = textsOf(named(sheet, "matchEntry_0"));
        QCOMPARE(own, (QStringList{"名字", "接口源", "更新至：第4集"}));
        int season = -1;
        // The two matches may come in either order, so the season entry is found by name and the
        // other must be the same-name entry with one episode.
        for (int i = 1; i <= 2; ++i) {
            const QStringList t = textsOf(named(sheet, QStringLiteral("matchEntry_%1").arg(i)));
            QCOMPARE(t.value(1), QStringLiteral("另一源"));
            if (t.value(0) == QStringLiteral("名字第二季")) {
                season = i;
                QCOMPARE(t.value(2), QStringLiteral("更新至：第2集"));
            } else {
                QCOMPARE(t, (QStringList{"名字", "另一源", "更新至：第1集"}));
            }
        }
        QVERIFY(season > 0);
        auto colour = [&](int i) {
            return named(sheet, QStringLiteral("matchEntry_%1").arg(i))->property("backgroundColor").value<QColor>();
        };
        // the entry whose last episode is the current line's is marked
        QVERIFY(colour(0) != colour(season));

        // Clicking the season entry moves the page to the other source.
        QVERIFY(click(named(sheet, QStringLiteral("matchEntry_%1").arg(season))));
        QVERIFY(waitFor([&] { return c->currentSourceName() == QStringLiteral("另一源"); }, 3000));
        // The new detail has one line of two episodes, and the line index is back at 0.
        QCOMPARE(c->lines().lines.size(), 1);
        QCOMPARE(c->lines().lines.constFirst().size(), 2);
        QCOMPARE(c->lineIndex(), 0);
        // the episode shown before (第1集) plays on the new source
        QVERIFY(waitFor([&] { return c->isPlayerShown(); }, 3000));
        // o2.m3u8 is the season entry's first episode.
        QCOMPARE(c->currentEpisode()->url, QStringLiteral("http://127.0.0.1:1/o2.m3u8"));
        QCOMPARE(c->highlightedMatch(), season);
        QVERIFY(waitFor([&] { return colour(season) != colour(0); }, 2000));
        // With the season at 1 or 2, 3 - season is the other match; after the switch the page's
        // old entry looks like that unmarked one.
        QCOMPARE(colour(0), colour(3 - season));
    }

    // --- information rows -----------------------------------------------------------

    void informationRows_data()
    {
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("rows"); // label, value, label, value...
        // Labels and values in display order, one pair per row.
        const QStringList full{"更新时间：", "2024-05-01 10:00:00", "导演：", "导演甲", "演员：", "演员乙,演员丙",
                               "类型：", "剧情", "地区：", "大陆", "语言：", "国语", "年份：", "2023",
                               "豆瓣评分：", "8.5", "简介：", "一段很长的简介，讲的是一个故事。"};
        QTest::newRow("phone, every row") << false << "9" << full;
        QTest::newRow("television, every row") << true << "9" << full;
        // Id 10 leaves out the absent fields, the empty director, the area "0.0", the year "0" and
        // the score "0", so only the language row remains.
        QTest::newRow("empty, 0 and 0.0 left out") << false << "10" << QStringList{"语言：", "粤语"};
    }
    void informationRows()
    {
        QFETCH(bool, landscape);
        QFETCH(QString, id);
        QFETCH(QStringList, rows);
        // Landscape is set before the page is built so it lays out in its television form; cleanup
        // sets it back.
        Config::setLandscape(landscape);
        const QVariantMap video{{"vod_id", id}, {"host", QVariantMap{{"api", m_api.api}, {"name", m_api.name}}}};
        const QSize size = landscape ? QSize(1000, 900) : QSize(480, 1200);
        QQuickItem *page = show("VideoDetailView.qml", {{"video", video}}, size);
        QVERIFY(page);
        auto *c = qobject_cast<VideoDetailController *>(page->property("controller").value<QObject *>());
        QVERIFY(c);
        QVERIFY(waitFor([&] { return c->loadState() == LoadStateEnum::success; }, 10000));
        QVERIFY(waitFor([&] { return named(page, "videoName"); }, 3000));
        QCOMPARE(named(page, "videoName")->property("text").toString(), c->detailModel()->vodName.value_or(QString()));
        // rows.size() / 2 rows are expected, one per label and value pair.
        QVERIFY(waitFor([&] { return allNamed(page, "infoRow_*").size() == rows.size() / 2; }, 3000));
        QList<QQuickItem *> shownRows = allNamed(page, "infoRow_*");
        // Rows are sorted by y, since tree order need not match screen order.
        std::sort(shownRows.begin(), shownRows.end(), [](QQuickItem *a, QQuickItem *b) { return a->y() < b->y(); });
        QStringList got;
        qreal bottom = -1;
        const QQuickItem *list = shownRows.constFirst()->parentItem()->parentItem(); // the list's content item, its view
        for (QQuickItem *row : shownRows) {
            // each row has room and is drawn below the one before it, inside the list
            QVERIFY(row->height() > 0);
            // bottom starts at -1 so a first row at y 0 passes.
            QVERIFY(row->y() >= bottom);
            bottom = row->y() + row->height();
            const QPointF inList = row->mapToItem(list, QPointF(0, 0));
            // Half a pixel of slack for rounding; the message lists the rows read so far.
            QVERIFY2(inList.y() + row->height() <= list->height() + 0.5, qPrintable(got.join(' ')));
            const QStringList t = textsOf(row);
            QCOMPARE(t.size(), 2);
            for (QQuickItem *label : row->childItems())
                if (label->inherits("QQuickText"))
                    QVERIFY2(label->width() > 0 && label->property("contentWidth").toReal() > 0, qPrintable(t.join(' ')));
            got << t;
        }
        QCOMPARE(got, rows);
    }
};

QTEST_MAIN(TestDetailSheets)
#include "test_detail_sheets.moc"
