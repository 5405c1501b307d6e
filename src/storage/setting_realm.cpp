/*
 * Maps the settings record onto the "Setting" store: one settings row holds the plain fields plus
 * two link columns that point at rows in the live and video source tables of the same file.
 * updateSetting clears all three tables and writes the record and fresh copies of its sources in
 * one transaction. getSetting reads the first settings row and follows each non-null link, and a
 * dangling link becomes a failure. SettingModel also merges partial changes into a record and
 * supplies defaults, with the first built-in sources standing in when none is set.
 */
#include "storage/setting_realm.h"

namespace {
const QString kSetting = QStringLiteral("SettingRealm");
const QString kLive = QStringLiteral("currentLiveSource");
const QString kSource = QStringLiteral("currentSource");

// Holds only the plain fields; updateSetting adds the two sources as link values. isTV goes in as
// a null variant when unanswered.
QVariantMap settingValues(const SettingRealm &s)
{
    return {
        {QStringLiteral("colorIndex"), s.colorIndex},
        {QStringLiteral("currentVersion"), s.currentVersion},
        {QStringLiteral("favoriteIsFirst"), s.favoriteIsFirst},
        {QStringLiteral("ignoreClass"), s.ignoreClass},
        {QStringLiteral("ignoreVersion"), s.ignoreVersion},
        {QStringLiteral("isFilterAd"), s.isFilterAd},
        {QStringLiteral("isMainSource"), s.isMainSource},
        {QStringLiteral("isSaveBrowserHistory"), s.isSaveBrowserHistory},
        {QStringLiteral("isSaveErrorLog"), s.isSaveErrorLog},
        {QStringLiteral("isShowAdult"), s.isShowAdult},
        {QStringLiteral("isShowTV"), s.isShowTV},
        {QStringLiteral("isTV"), s.isTVValue()},
        {QStringLiteral("password"), s.password},
        {QStringLiteral("theme"), s.theme},
        {QStringLiteral("languageCode"), s.languageCode},
        {QStringLiteral("countryCode"), s.countryCode},
    };
}

SettingRealm settingFrom(const QVariantMap &v)
{
    SettingRealm s;
    // A key missing from the map converts to 0, false or an empty string, not to the struct's own
    // defaults; without "favoriteIsFirst", for example, the result holds false, not true.
    s.colorIndex = v.value(QStringLiteral("colorIndex")).toLongLong();
    s.currentVersion = v.value(QStringLiteral("currentVersion")).toString();
    s.favoriteIsFirst = v.value(QStringLiteral("favoriteIsFirst")).toBool();
    s.ignoreClass = v.value(QStringLiteral("ignoreClass")).toString();
    s.ignoreVersion = v.value(QStringLiteral("ignoreVersion")).toString();
    s.isFilterAd = v.value(QStringLiteral("isFilterAd")).toBool();
    s.isMainSource = v.value(QStringLiteral("isMainSource")).toBool();
    s.isSaveBrowserHistory = v.value(QStringLiteral("isSaveBrowserHistory")).toBool();
    s.isSaveErrorLog = v.value(QStringLiteral("isSaveErrorLog")).toBool();
    s.isShowAdult = v.value(QStringLiteral("isShowAdult")).toBool();
    s.isShowTV = v.value(QStringLiteral("isShowTV")).toBool();
    const QVariant tv = v.value(QStringLiteral("isTV"));
    // Null maps back to nullopt, mirroring isTVValue.
    s.isTV = tv.isNull() ? std::nullopt : std::optional<bool>(tv.toBool());
    s.password = v.value(QStringLiteral("password")).toString();
    s.theme = v.value(QStringLiteral("theme")).toLongLong();
    s.languageCode = v.value(QStringLiteral("languageCode")).toString();
    s.countryCode = v.value(QStringLiteral("countryCode")).toString();
    return s;
}
} // namespace

QVariant SettingRealm::currentLiveSourceValue() const
{
    // An unset source becomes an invalid QVariant, which QML sees as undefined.
    return currentLiveSource ? QVariant::fromValue(*currentLiveSource) : QVariant();
}

QVariant SettingRealm::currentSourceValue() const
{
    return currentSource ? QVariant::fromValue(*currentSource) : QVariant();
}

namespace SettingModel {
SettingRealm copyWith(const SettingRealm &setting, const SettingChanges &c)
{
    SettingRealm s = setting; // plain values: the linked sources are copied with it
    // Only these eight fields can be changed through SettingChanges; others, such as theme or
    // password, must be written on the record itself. A change with only isFilterAd = true returns
    // a copy that differs in isFilterAd alone.
    if (c.currentLiveSource)
        s.currentLiveSource = c.currentLiveSource;
    if (c.currentSource)
        s.currentSource = c.currentSource;
    if (c.currentVersion)
        s.currentVersion = *c.currentVersion;
    if (c.isFilterAd)
        s.isFilterAd = *c.isFilterAd;
    if (c.isMainSource)
        s.isMainSource = *c.isMainSource;
    if (c.isSaveBrowserHistory)
        s.isSaveBrowserHistory = *c.isSaveBrowserHistory;
    if (c.isSaveErrorLog)
        s.isSaveErrorLog = *c.isSaveErrorLog;
    if (c.isShowTV)
        s.isShowTV = *c.isShowTV;
    return s;
}

VideoHostSourceRealm curVideoHostReadOnly(const SettingRealm &setting)
{
    // Falls back to the first built-in source without storing it, so the record itself still has
    // no current source; this relies on the built-in list not being empty.
    return setting.currentSource ? *setting.currentSource : VideoHostSource::defaulList().constFirst();
}

LiveSourceRealm curLiveReadOnly(const SettingRealm &setting)
{
    return setting.currentLiveSource ? *setting.currentLiveSource : LiveSource::defaultList().constFirst();
}

SettingRealm defaultSetting()
{
    SettingRealm s;
    // Unlike a default-constructed SettingRealm, this record has both current sources filled in.
    s.currentLiveSource = LiveSource::defaultList().constFirst();
    s.currentSource = VideoHostSource::defaulList().constFirst();
    return s;
}

const RealmTable &table()
{
    // Built once on the first call. The column defaults mirror the struct's initial values:
    // favoriteIsFirst, isMainSource, isSaveBrowserHistory and isShowTV are true in both, and
    // ignoreClass has the same text. The two link columns name the source tables.
    static const RealmTable t{kSetting,
                              {
                                  RealmColumn::integer(QStringLiteral("colorIndex")),
                                  RealmColumn::link(kLive, LiveSource::table().name),
                                  RealmColumn::link(kSource, VideoHostSource::table().name),
                                  RealmColumn::text(QStringLiteral("currentVersion")),
                                  RealmColumn::boolean(QStringLiteral("favoriteIsFirst"), true),
                                  RealmColumn::text(QStringLiteral("ignoreClass"), QStringLiteral("福利#伦理#深夜#成人#午夜#性")),
                                  RealmColumn::text(QStringLiteral("ignoreVersion")),
                                  RealmColumn::boolean(QStringLiteral("isFilterAd")),
                                  RealmColumn::boolean(QStringLiteral("isMainSource"), true),
                                  RealmColumn::boolean(QStringLiteral("isSaveBrowserHistory"), true),
                                  RealmColumn::boolean(QStringLiteral("isSaveErrorLog")),
                                  RealmColumn::boolean(QStringLiteral("isShowAdult")),
                                  RealmColumn::boolean(QStringLiteral("isShowTV"), true),
                                  RealmColumn::optBool(QStringLiteral("isTV")),
                                  RealmColumn::text(QStringLiteral("password")),
                                  RealmColumn::integer(QStringLiteral("theme")),
                                  RealmColumn::text(QStringLiteral("languageCode")),
                                  RealmColumn::text(QStringLiteral("countryCode")),
                              }};
    return t;
}
} // namespace SettingModel

RealmConfig RealmSetting::storeConfig()
{
    // The file holds three tables, and VideoHostSource::migrateSourceRecords is passed in with the
    // config.
    return RealmConfig{QStringLiteral("Setting"),
                       {SettingModel::table(), VideoHostSource::table(), LiveSource::table()},
                       1005,
                       &VideoHostSource::migrateSourceRecords};
}

RealmSetting::RealmSetting()
    : RealmStore(storeConfig())
{
}

StoreResult<SettingRealm> RealmSetting::getSetting()
{
    // The default record is also the value returned when the read fails, which is why the
    // controller must not write it back.
    return attempt(QStringLiteral("getSetting"), QStringLiteral("获取设置失败"), SettingModel::defaultSetting(),
                   [&](SQLite::Database &db) {
                       // An empty where clause takes the first row of the table; normally only one
                       // row exists because updateSetting clears the table first.
                       const auto row = Realm::selectFirst(db, SettingModel::table(), {}, {});
                       if (!row)
                           return SettingModel::defaultSetting();
                       SettingRealm s = settingFrom(row->values);
                       const QVariant live = row->value(kLive);
                       if (!live.isNull()) {
                           // A link to a missing row throws, so the result is a failure with the
                           // default record, not a record with the source silently dropped.
                           const auto linked = Realm::selectFirst(db, LiveSource::table(), QStringLiteral("id = ?"), {live});
                           if (!linked)
                               throw RealmError(QStringLiteral("the current live source of the settings is missing"));
                           s.currentLiveSource = LiveSource::fromValues(linked->values);
                       }
                       const QVariant source = row->value(kSource);
                       if (!source.isNull()) {
                           const auto linked = Realm::selectFirst(db, VideoHostSource::table(), QStringLiteral("id = ?"), {source});
                           if (!linked)
                               throw RealmError(QStringLiteral("the current source of the settings is missing"));
                           s.currentSource = VideoHostSource::fromValues(linked->values);
                       }
                       return s;
                   });
}

StoreStatus RealmSetting::updateSetting(const SettingRealm &setting)
{
    return attemptStatus(QStringLiteral("updateSetting"), QStringLiteral("更新设置失败"), [&](SQLite::Database &db) {
        // Removing and inserting happen in one transaction, so a failure before commit leaves the
        // previous record and its copies in place.
        SQLite::Transaction t(db);
        // Only the settings record links to the source copies of this file:
        // replacing the record replaces its copies, so none pile up.
        Realm::remove(db, SettingModel::table());
        Realm::remove(db, VideoHostSource::table());
        Realm::remove(db, LiveSource::table());
        QVariantMap values = settingValues(setting);
        // Each source copy is inserted first and the return value of insert is stored as the link;
        // an unset source leaves the link null, which getSetting reads back as no source.
        values.insert(kLive, setting.currentLiveSource
                                 ? QVariant(Realm::insert(db, LiveSource::table(), LiveSource::toValues(*setting.currentLiveSource)))
                                 : QVariant());
        values.insert(kSource, setting.currentSource
                                   ? QVariant(Realm::insert(db, VideoHostSource::table(), VideoHostSource::toValues(*setting.currentSource)))
                                   : QVariant());
        // The settings row is inserted last, once its link values exist.
        Realm::insert(db, SettingModel::table(), values);
        t.commit();
    });
}
