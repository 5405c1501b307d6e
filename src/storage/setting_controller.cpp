/*
 * Loads the settings record and the player settings once at start, keeps them in memory, and
 * writes each later change back to its store while notifying QML and other listeners. onInit reads
 * both stores before storing is switched on, so the loaded values are not written straight back,
 * and a record that failed to load is never written at all. QML edits arrive as field maps through
 * update and updatePlayer, which feed the static updateSetting and updatePlayerConfig on the
 * registered instance. The controller also measures and clears the image cache and exports or
 * clears the error log.
 */
#include "storage/setting_controller.h"

#include "base/settings_seam.h"
#include "base/toast.h"
#include "base/json.h"
#include "storage/error_log.h"
#include "storage/image_cache.h"
#include "base/config.h"

#include <QCoreApplication>
#include <QFuture>
#include <QMetaProperty>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>

namespace {
QString translated(const char *text)
{
    return QCoreApplication::translate("vorna", text);
}

// A variant that holds this exact record type is taken as is; anything else, such as a map from
// QML, goes through JSON and the source parser, and an unreadable value logs a warning and gives
// nullopt.
std::optional<VideoHostSourceRealm> sourceFrom(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<VideoHostSourceRealm>())
        return v.value<VideoHostSourceRealm>();
    auto read = VideoHostSource::fromJson(variantToJson(v));
    if (!read.ok()) {
        qCWarning(lcStorage) << "currentSource is not a source record:" << read.error;
        return std::nullopt;
    }
    return *read;
}
} // namespace

SettingController::SettingController(QObject *parent)
    : FController(parent)
{
}

SettingController::~SettingController() = default;

SettingController *SettingController::instance()
{
    return getOrPutController<SettingController>();
}

void SettingController::onInit()
{
    FController::onInit();
    {
        RealmSetting store;
        auto read = store.getSetting();
        store.close();
        // putSetting runs here while m_subscribed is still false, so the loaded record is only
        // published, not stored; after a failed read the value holds the default record and
        // m_loaded stays false.
        m_loaded = read.ok();
        putSetting(std::move(read.value));
    }
    {
        RealmPlayerConfig store;
        auto read = store.getConfig();
        store.close();
        m_playerLoaded = read.ok();
        m_playerConfig = read.value;
        Q_EMIT playerConfigChanged();
    }
    m_subscribed = true; // storing starts with the next value, never with the loaded one
    awaitInit();
}

void SettingController::onClose()
{
    m_subscribed = false;
    FController::onClose();
}

void SettingController::putSetting(SettingRealm value)
{
    m_setting = std::move(value);
    // A record that could not be read is never overwritten: the lock password,
    // the current source and the blocked words would be lost with it.
    if (m_subscribed && m_loaded) {
        RealmSetting store;
        store.updateSetting(m_setting);
        store.close();
    }
    ErrorLogSwitch::set(m_setting.isSaveErrorLog);
    Q_EMIT settingChanged();
    Q_EMIT SettingsSeam::notifier()->changed();
}

void SettingController::updateSetting(const SettingChanges &changes)
{
    SettingController *c = instance();
    // copyWith starts from m_setting, so fields written into m_setting directly before this call
    // are stored along with the set fields of changes.
    c->putSetting(SettingModel::copyWith(c->m_setting, changes));
    // The callback sees the new source only after the record that holds it has been stored and
    // announced.
    if (changes.currentSource && c->onSourceChanged)
        c->onSourceChanged(VideoHostSource::copyWith(*changes.currentSource));
}

void SettingController::updatePlayerConfig()
{
    SettingController *c = instance();
    c->m_playerConfig = PlayerConfigDataExt::copyWith(c->m_playerConfig);
    // Player settings that failed to load stay in memory only and are never written over the
    // stored ones.
    if (c->m_playerLoaded) {
        RealmPlayerConfig store;
        store.updateConfig(c->m_playerConfig);
        store.close();
    }
    Q_EMIT c->playerConfigChanged();
}

void SettingController::checkVersion(std::optional<bool>)
{
}

void SettingController::update(const QVariantMap &fields)
{
    SettingChanges changes;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const QString &key = it.key();
        const QVariant &value = it.value();
        if (key == u"currentSource") {
            // When the value cannot be read as a source, currentSource stays unset and the record
            // keeps its current source.
            changes.currentSource = sourceFrom(value);
        } else if (key == u"currentLiveSource") {
            if (value.metaType() == QMetaType::fromType<LiveSourceRealm>())
                changes.currentLiveSource = value.value<LiveSourceRealm>();
            else
                qCWarning(lcStorage) << "currentLiveSource needs a live source record";
        } else if (key == u"currentVersion") {
            changes.currentVersion = value.toString();
        } else if (key == u"isFilterAd") {
            changes.isFilterAd = value.toBool();
        } else if (key == u"isMainSource") {
            changes.isMainSource = value.toBool();
        } else if (key == u"isSaveBrowserHistory") {
            changes.isSaveBrowserHistory = value.toBool();
        } else if (key == u"isSaveErrorLog") {
            changes.isSaveErrorLog = value.toBool();
        } else if (key == u"isShowTV") {
            changes.isShowTV = value.toBool();
        } else if (key == u"isTV") {
            // isTV and password bypass SettingChanges and change m_setting in place; the closing
            // updateSetting stores them with the rest. A null value puts isTV back to unanswered.
            m_setting.isTV = value.isNull() ? std::nullopt : std::optional<bool>(value.toBool());
        } else if (key == u"password") {
            m_setting.password = value.toString();
        } else {
            const QMetaObject &mo = SettingRealm::staticMetaObject;
            // Any other key is matched against SettingRealm's properties by Latin-1 name, and
            // read-only ones such as hasPassword are rejected with a warning. For example,
            // {"theme": 2} sets theme to 2 in place.
            const int index = mo.indexOfProperty(key.toLatin1().constData());
            if (index < 0 || !mo.property(index).isWritable()) {
                qCWarning(lcStorage) << "unknown settings field" << key;
                continue;
            }
            mo.property(index).writeOnGadget(&m_setting, value);
        }
    }
    // Runs even for an empty map, so every call rewrites the record (when it was loaded) and emits
    // the change signals.
    updateSetting(changes);
}

void SettingController::updatePlayer(const QVariantMap &fields)
{
    const QMetaObject &mo = PlayerConfigData::staticMetaObject;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        // Unlike update, unknown keys are skipped without a warning, and updatePlayerConfig runs
        // whatever matched.
        const int index = mo.indexOfProperty(it.key().toLatin1().constData());
        if (index >= 0)
            mo.property(index).writeOnGadget(&m_playerConfig, it.value());
    }
    updatePlayerConfig();
}

void SettingController::awaitInit()
{
    refreshCacheSize();
    m_appVersion = QCoreApplication::applicationVersion();
    Q_EMIT appVersionChanged();
}

void SettingController::refreshCacheSize()
{
    // The size is measured on a pool thread; the continuation runs in this object's thread, where
    // the property is set and announced.
    QtConcurrent::run(&ImageCache::sizeOnDisk).then(this, [this](qint64 bytes) {
        m_cacheSize = ImageCache::formatSize(bytes);
        Q_EMIT cacheSizeChanged();
    });
}

void SettingController::clearImageCache()
{
    if (ImageCache::clear()) {
        m_cacheSize = ImageCache::formatSize(0);
        Q_EMIT cacheSizeChanged();
    } else {
        // When clearing fails, the size is measured again instead of being shown as zero.
        refreshCacheSize();
    }
}

bool SettingController::hasLogs()
{
    RealmErrorLog store;
    const auto logs = store.getLogs();
    store.close();
    if (logs.value.isEmpty()) {
        Toast::showToast(translated("暂无日志~"));
        return false;
    }
    return true;
}

bool SettingController::exportLog(const QUrl &file)
{
    RealmErrorLog store;
    const auto logs = store.getLogs();
    store.close();
    if (logs.value.isEmpty()) {
        Toast::showToast(translated("暂无日志~"));
        return false;
    }
    // A URL that is not a local file is used as a path in its string form. QSaveFile replaces the
    // target only on commit, so a failed write leaves any existing file as it was.
    QSaveFile out(file.isLocalFile() ? file.toLocalFile() : file.toString());
    if (out.open(QIODevice::WriteOnly) && out.write(ErrorLogExport::encode(logs.value, Config::errorLogAesKey())) >= 0 &&
        out.commit())
        return true;
    Toast::showToast(translated("导出失败") + QStringLiteral(": ") + out.errorString());
    return false;
}

bool SettingController::clearLog()
{
    RealmErrorLog store;
    const bool ok = store.deleteLogs().ok();
    store.close();
    // deleteLogs shows its own failure toast; success is claimed only when it held.
    if (ok)
        Toast::showToast(translated("清空成功~"));
    return ok;
}

SettingRealm &SettingValue()
{
    // Creates the controller on first use. The reference is the live record, so changes made
    // through it are stored only by a later updateSetting.
    return SettingController::instance()->setting();
}

PlayerConfigData &PlayerConfigValue()
{
    return SettingController::instance()->playerConfig();
}
