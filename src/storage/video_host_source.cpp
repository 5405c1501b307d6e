/*
 * Keeps the video source list in the VideoHostSource file and converts each source between the
 * struct, JSON and the column map of its row. A row's index column is its list position. While any
 * row lacks one (null or -1), the list comes in stored order and _queryAll writes 0, 1, 2 ... in
 * that order; otherwise the rows are sorted by index. moveSource and deleteSource renumber inside
 * the transaction of their change, and addSingle does so when it inserts at 0. The first built-in
 * source is the fallback for a null source in JSON.
 */
#include "storage/video_host_source.h"

#include "base/build_config.h"
#include "base/tools.h"

#include <algorithm>

namespace {
const QString kTable = QStringLiteral("VideoHostSourceRealm");

Json listJson(const QStringList &list)
{
    Json arr = Json::array();
    for (const auto &s : list)
        arr.push_back(s.toStdString());
    return arr;
}

QString builtinApi(const char *host, const char *path)
{
    return QStringLiteral("https://%1.%2%3")
        .arg(QLatin1String(host), QLatin1String(BuildConfig::builtinSourceDomain), QLatin1String(path));
}

bool unnumbered(const RealmRow &row)
{
    const QVariant v = row.value(QStringLiteral("index"));
    // -1 is the column's default, so a row never given a place counts as unnumbered, like a null
    // one.
    return v.isNull() || v.toLongLong() == -1;
}

// List order: stored order while any source is unnumbered, else by index.
std::vector<RealmRow> listOrder(std::vector<RealmRow> rows, bool *needsNumbers = nullptr)
{
    // A single unnumbered row is enough to keep the whole list in stored order, so a half-numbered
    // list is never sorted.
    const bool any = std::any_of(rows.begin(), rows.end(), unnumbered);
    if (needsNumbers)
        *needsNumbers = any;
    if (!any) {
        // The sort is stable, so rows with equal indexes keep their stored order: indexes 2, 0, 2
        // read as the 0 row, then the two 2 rows in stored order.
        std::stable_sort(rows.begin(), rows.end(), [](const RealmRow &a, const RealmRow &b) {
            return a.value(QStringLiteral("index")).toLongLong() < b.value(QStringLiteral("index")).toLongLong();
        });
    }
    return rows;
}

// Gives the rows in `order` the indexes first, first + 1, ...; only changed ones are written.
void renumber(SQLite::Database &db, std::vector<RealmRow> &order, qint64 first = 0)
{
    const QString key = QStringLiteral("index");
    for (size_t i = 0; i < order.size(); ++i) {
        // With first = 1 and three rows, the rows get 1, 2 and 3; a row that already holds its
        // number is not written.
        const qint64 want = first + qint64(i);
        const QVariant have = order[i].value(key);
        if (have.isNull() || have.toLongLong() != want)
            Realm::update(db, VideoHostSource::table(), order[i].id, {{key, want}});
        // The in-memory row is updated as well, so callers that keep using `order` (getAll through
        // _queryAll, or a later move) see the new indexes.
        order[i].values.insert(key, want);
    }
}
} // namespace

namespace VideoHostSource {
VideoHostSourceRealm copyWith(const VideoHostSourceRealm &source)
{
    return source; // plain values: a copy shares nothing
}

Json toJson(const VideoHostSourceRealm &s)
{
    Json j = Json::object();
    j["api"] = s.api.toStdString();
    j["name"] = s.name.toStdString();
    j["instance"] = s.instance.toStdString();
    j["webSite"] = s.webSite.toStdString();
    j["remark"] = s.remark.toStdString();
    j["code"] = s.code.toStdString();
    // An unset index becomes JSON null rather than a number.
    j["index"] = s.index ? Json(*s.index) : Json(nullptr);
    j["noHistory"] = s.noHistory;
    j["userAgent"] = s.userAgent.toStdString();
    j["displayClassList"] = listJson(s.displayClassList);
    j["blockClassList"] = listJson(s.blockClassList);
    j["isLock"] = s.isLock;
    j["uiType"] = s.uiType;
    return j;
}

Json toExportJson(const VideoHostSourceRealm &s)
{
    // the stored form without the code and the list position
    Json j = toJson(s);
    j.erase("code");
    j.erase("index");
    return j;
}

VideoHostSourceRealm readJson(const Json &value)
{
    // A null value gives a copy of the first built-in source instead of an error, so callers
    // always get a source.
    if (value.is_null())
        return copyWith(defaulList().constFirst());
    const Json &m = JsonStrict::requireMap(value, "a video source");
    VideoHostSourceRealm s;
    s.api = JsonStrict::text(m, "api");
    s.name = JsonStrict::text(m, "name");
    s.instance = JsonStrict::text(m, "instance");
    s.webSite = JsonStrict::text(m, "webSite");
    s.remark = JsonStrict::text(m, "remark");
    s.code = JsonStrict::text(m, "code");
    s.index = JsonStrict::optInt(m, "index", -1);
    s.noHistory = JsonStrict::boolean(m, "noHistory", true);
    s.userAgent = JsonStrict::text(m, "userAgent");
    s.displayClassList = JsonStrict::textList(m, "displayClassList");
    s.blockClassList = JsonStrict::textList(m, "blockClassList");
    s.isLock = JsonStrict::boolean(m, "isLock", false);
    s.uiType = JsonStrict::integer(m, "uiType", 0);
    return s;
}

JsonRead<VideoHostSourceRealm> fromJson(const Json &value)
{
    // readJson throws on bad input; this wrapper hands back the outcome as a JsonRead instead.
    return readJsonSafely([&] { return readJson(value); });
}

JsonRead<QList<VideoHostSourceRealm>> listFromJson(const Json &value)
{
    return readJsonSafely([&] {
        QList<VideoHostSourceRealm> out;
        // Cases: null gives an empty list, a map fails, and a string is decoded as JSON text that
        // must hold a list; any other scalar, such as a number, also gives an empty list.
        if (value.is_null())
            return out;
        Json list = value;
        if (!value.is_array()) {
            if (value.is_object())
                throw JsonReadError(QStringLiteral("a source list must be a list, not a map"));
            if (!value.is_string())
                return out;
            list = safeJsonDecode(value, Json::array());
            if (!list.is_array())
                throw JsonReadError(QStringLiteral("a source list must be a list, not %1")
                                        .arg(QString::fromLatin1(list.type_name())));
        }
        // One bad element fails the whole list, and a null element becomes the first built-in
        // source.
        for (const auto &e : list)
            out << readJson(e);
        return out;
    });
}

const QList<VideoHostSourceRealm> &defaulList()
{
    // Only api and name are given, so every other field takes its default; the first entry is the
    // fallback used by readJson.
    static const QList<VideoHostSourceRealm> list{
        {builtinApi("vod-jia", "/api.php/provide/vod/"), QStringLiteral("甲站")},
        {builtinApi("vod-yi", "/api.php/provide/vod/"), QStringLiteral("乙站")},
        {builtinApi("vod-bing", "/inc/apijson.php"), QStringLiteral("丙站")},
        {builtinApi("vod-ding", "/api.php/provide/vod"), QStringLiteral("丁站")},
        {builtinApi("vod-wu", "/api.php/provide/vod"), QStringLiteral("戊站")},
        {builtinApi("vod-ji", "/api.php/provide/vod"), QStringLiteral("己站")},
    };
    return list;
}

const RealmTable &table()
{
    // Column names must match the keys used by toValues and fromValues; index defaults to -1,
    // which reads as unnumbered.
    static const RealmTable t{kTable,
                              {
                                  RealmColumn::text(QStringLiteral("api")),
                                  RealmColumn::text(QStringLiteral("code")),
                                  RealmColumn::textList(QStringLiteral("displayClassList")),
                                  RealmColumn::textList(QStringLiteral("blockClassList")),
                                  RealmColumn::optInt(QStringLiteral("index"), qint64(-1)),
                                  RealmColumn::text(QStringLiteral("instance")),
                                  RealmColumn::boolean(QStringLiteral("isLock")),
                                  RealmColumn::text(QStringLiteral("name")),
                                  RealmColumn::boolean(QStringLiteral("noHistory")),
                                  RealmColumn::text(QStringLiteral("remark")),
                                  RealmColumn::integer(QStringLiteral("uiType")),
                                  RealmColumn::text(QStringLiteral("userAgent")),
                                  RealmColumn::text(QStringLiteral("webSite")),
                              }};
    return t;
}

QVariantMap toValues(const VideoHostSourceRealm &s)
{
    return {
        {QStringLiteral("api"), s.api},
        {QStringLiteral("code"), s.code},
        {QStringLiteral("displayClassList"), s.displayClassList},
        {QStringLiteral("blockClassList"), s.blockClassList},
        {QStringLiteral("index"), s.indexValue()},
        {QStringLiteral("instance"), s.instance},
        {QStringLiteral("isLock"), s.isLock},
        {QStringLiteral("name"), s.name},
        {QStringLiteral("noHistory"), s.noHistory},
        {QStringLiteral("remark"), s.remark},
        {QStringLiteral("uiType"), s.uiType},
        {QStringLiteral("userAgent"), s.userAgent},
        {QStringLiteral("webSite"), s.webSite},
    };
}

VideoHostSourceRealm fromValues(const QVariantMap &v)
{
    VideoHostSourceRealm s;
    s.api = v.value(QStringLiteral("api")).toString();
    s.code = v.value(QStringLiteral("code")).toString();
    s.displayClassList = v.value(QStringLiteral("displayClassList")).toStringList();
    s.blockClassList = v.value(QStringLiteral("blockClassList")).toStringList();
    s.setIndexValue(v.value(QStringLiteral("index")));
    s.instance = v.value(QStringLiteral("instance")).toString();
    s.isLock = v.value(QStringLiteral("isLock")).toBool();
    s.name = v.value(QStringLiteral("name")).toString();
    s.noHistory = v.value(QStringLiteral("noHistory")).toBool();
    s.remark = v.value(QStringLiteral("remark")).toString();
    s.uiType = v.value(QStringLiteral("uiType")).toLongLong();
    s.userAgent = v.value(QStringLiteral("userAgent")).toString();
    s.webSite = v.value(QStringLiteral("webSite")).toString();
    return s;
}

void migrateSourceRecords(SQLite::Database &db, int oldVersion)
{
    // Files at version 1003 or later are left alone.
    if (oldVersion >= 1003)
        return;
    const bool hasShow = Realm::hasColumn(db, kTable, QStringLiteral("isShow"));
    const bool hasDisplay = Realm::hasColumn(db, kTable, QStringLiteral("displayClass"));
    // A file that has neither old column needs no change.
    if (!hasShow && !hasDisplay)
        return;
    // A missing column is selected as NULL, so both layouts read the same three columns.
    SQLite::Statement st(db, std::string("SELECT id, ") + (hasShow ? "\"isShow\"" : "NULL") + ", " +
                                 (hasDisplay ? "\"displayClass\"" : "NULL") + " FROM \"VideoHostSourceRealm\" ORDER BY id");
    struct Change { qint64 id; QVariantMap values; };
    std::vector<Change> changes;
    while (st.executeStep()) {
        QVariantMap values;
        // isShow 0 becomes isLock true and any other number becomes false; a null isShow leaves
        // isLock untouched.
        if (!st.getColumn(1).isNull())
            values.insert(QStringLiteral("isLock"), st.getColumn(1).getInt() == 0);
        QStringList classes;
        // displayClass holds classes joined by "##" with empty pieces dropped, so "a##b##" gives
        // [a, b]; a null value reads as "" and writes an empty list.
        for (const QString &piece : QString::fromUtf8(st.getColumn(2).getText("")).split(QStringLiteral("##")))
            if (!piece.isEmpty())
                classes << piece;
        values.insert(QStringLiteral("displayClassList"), classes);
        changes.push_back({st.getColumn(0).getInt64(), values});
    }
    // The updates run only after stepping has finished, so the table is not written while the
    // statement still reads it.
    for (const auto &c : changes)
        Realm::update(db, table(), c.id, c.values);
}
} // namespace VideoHostSource

RealmConfig RealmVideoHostSource::storeConfig()
{
    return RealmConfig{QStringLiteral("VideoHostSource"), {VideoHostSource::table()}, 1005,
                       &VideoHostSource::migrateSourceRecords};
}

RealmVideoHostSource::RealmVideoHostSource()
    : RealmStore(storeConfig())
{
    openNow();
}

std::optional<RealmRow> RealmVideoHostSource::_querySingle(SQLite::Database &db, const QString &api)
{
    // The lookup is by api alone, so with duplicate apis, updateHost and deleteSource touch only
    // the row answered here.
    return Realm::selectFirst(db, VideoHostSource::table(), QStringLiteral("\"api\" = ?"), {api});
}

std::vector<RealmRow> RealmVideoHostSource::_queryAll(SQLite::Database &db)
{
    bool needsNumbers = false;
    auto rows = listOrder(Realm::select(db, VideoHostSource::table()), &needsNumbers);
    // A read can write: indexes null, 3, -1 in stored order become 0, 1, 2, and later reads sort
    // by them.
    if (needsNumbers) {
        SQLite::Transaction t(db);
        renumber(db, rows);
        t.commit();
    }
    return rows;
}

StoreResult<QList<VideoHostSourceRealm>> RealmVideoHostSource::getAll()
{
    return attempt(QStringLiteral("getVideoHostSource"), QStringLiteral("获取视频源列表失败"),
                   QList<VideoHostSourceRealm>(), [&](SQLite::Database &db) {
                       QList<VideoHostSourceRealm> out;
                       for (const auto &row : _queryAll(db))
                           out << VideoHostSource::fromValues(row.values);
                       return out;
                   });
}

StoreStatus RealmVideoHostSource::addList(const QList<VideoHostSourceRealm> &list)
{
    return attemptStatus(QStringLiteral("RealmVideoHostSource"), QStringLiteral("添加视频源列表失败"),
                         [&](SQLite::Database &db) {
                             for (const auto &source : list) {
                                 // Each source gets its own transaction, so a failure keeps the
                                 // sources added before it; nothing is renumbered, so an
                                 // unnumbered source makes the next read renumber.
                                 SQLite::Transaction t(db);
                                 Realm::insert(db, VideoHostSource::table(), VideoHostSource::toValues(source));
                                 t.commit();
                             }
                         });
}

StoreStatus RealmVideoHostSource::addSingle(const VideoHostSourceRealm &source)
{
    return attemptStatus(QStringLiteral("RealmVideoHostSource"), QStringLiteral("添加视频源失败"),
                         [&](SQLite::Database &db) {
                             // The list is read, and renumbered if needed, before this transaction
                             // starts.
                             auto rows = _queryAll(db);
                             // The shift and the insert stand or fall together.
                             SQLite::Transaction t(db);
                             // Index 0 puts the new source first by shifting the existing rows to
                             // 1, 2, ...; any other index is stored as given and nothing else
                             // moves.
                             if (source.index && *source.index == 0)
                                 renumber(db, rows, 1);
                             Realm::insert(db, VideoHostSource::table(), VideoHostSource::toValues(source));
                             t.commit();
                         });
}

StoreStatus RealmVideoHostSource::moveSource(int from, int to)
{
    const QString tag = QStringLiteral("moveSource");
    const QString message = QStringLiteral("更新视频源失败: ");
    // The list is read in its own attempt, so a failed read is reported and returned before the
    // bounds check.
    auto rows = attempt(tag, message, std::vector<RealmRow>(), [&](SQLite::Database &db) { return _queryAll(db); });
    if (!rows.ok())
        return {rows.failure};
    const int n = int(rows.value.size());
    // Both positions must lie in 0..n-1 of the list just read: with 3 sources, to = 3 is rejected
    // with a toast.
    if (from < 0 || from >= n || to < 0 || to >= n) {
        const QString text = QStringLiteral("移动失败：无效的索引");
        Realm::showToast(text);
        return {text};
    }
    if (from == to)
        return {};
    return attemptStatus(tag, message, [&](SQLite::Database &db) {
        // The move is made on a copy and then renumbered: A, B, C with from 0 and to 2 becomes B,
        // C, A with indexes 0, 1, 2.
        auto order = rows.value;
        RealmRow moved = order[from];
        order.erase(order.begin() + from);
        order.insert(order.begin() + to, moved);
        SQLite::Transaction t(db);
        renumber(db, order);
        t.commit();
    });
}

StoreStatus RealmVideoHostSource::deleteSource(const VideoHostSourceRealm &source)
{
    return attemptStatus(QStringLiteral("RealmVideoHostSource"), QStringLiteral("删除视频源失败"),
                         [&](SQLite::Database &db) {
                             const auto stored = _querySingle(db, source.api);
                             if (!stored)
                                 return;
                             // Deleting and closing the gap are one change.
                             SQLite::Transaction t(db);
                             Realm::removeId(db, VideoHostSource::table(), stored->id);
                             // The list is read again after the removal and renumbered from 0, so
                             // indexes 0, 1, 2 with 1 removed become 0, 1.
                             auto order = listOrder(Realm::select(db, VideoHostSource::table()));
                             renumber(db, order);
                             t.commit();
                         });
}

StoreStatus RealmVideoHostSource::updateHost(const VideoHostSourceRealm &source)
{
    return attemptStatus(QStringLiteral("updateHost"), QStringLiteral("更新视频源失败"), [&](SQLite::Database &db) {
        const auto stored = _querySingle(db, source.api);
        if (!stored)
            return;
        SQLite::Transaction t(db);
        // Every column is overwritten from `source`, its index included, and no other row is
        // renumbered.
        Realm::update(db, VideoHostSource::table(), stored->id, VideoHostSource::toValues(source));
        t.commit();
    });
}
