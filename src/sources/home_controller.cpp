/*
 * Keeps the registered list of video sources and mirrors it into the source store. From it, it
 * derives a shared display list of the sources whose lock flag equals showLocked. Each change
 * edits m_sourceList, renumbers indexes where positions shift, writes the store and emits
 * sourceListChanged. It then rebuilds the display list, which only the registered controller
 * writes and static readers such as the source picker read. A script source's WebApiController has
 * its web site and code refreshed on edit.
 */
#include "sources/home_controller.h"

#include "base/toast.h"
#include "catalogue/catalogue_records.h"
#include "script/web_api_controller.h"
#include "sources/source_address.h"
#include "storage/f_strorage.h"
#include "storage/setting_controller.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSources, "vorna.sources")

namespace {
// One list for the process, read through displaySourcesList without needing a controller.
QList<VideoHostSourceRealm> &displayList()
{
    static QList<VideoHostSourceRealm> list;
    return list;
}

QVariantList toVariants(const QList<VideoHostSourceRealm> &list)
{
    QVariantList out;
    out.reserve(list.size());
    for (const auto &s : list)
        out << QVariant::fromValue(s);
    return out;
}

void registerOnLoad()
{
    HomeController::registerFactory();
}
} // namespace
// Registers the factory when the library loads, before any lookup by name.
Q_CONSTRUCTOR_FUNCTION(registerOnLoad)

HomeController::HomeController(QObject *parent)
    : FGetxController(parent)
{
    // Obtains the settings controller before any source work; the returned pointer is not kept.
    SettingController::instance();
}

HomeController *HomeController::instance()
{
    return getOrPutController<HomeController>();
}

void HomeController::registerFactory()
{
    registerControllerFactory<HomeController>();
}

const QList<VideoHostSourceRealm> &HomeController::displaySourcesList()
{
    return displayList();
}

void HomeController::onInit()
{
    FGetxController::onInit();
    readVideoSources();
}

void HomeController::onClose()
{
    // A second, unregistered controller that closes leaves the registered one's list in place.
    if (auto *registered = findController<HomeController>(); !registered || registered == this)
        displayList().clear();
    FGetxController::onClose();
}

void HomeController::readVideoSources()
{
    QList<VideoHostSourceRealm> list;
    {
        RealmVideoHostSource store;
        auto all = store.getAll();
        // On a read failure the in-memory list stays empty and nothing is written.
        if (!all.ok()) {
            // never seed the built-in list over a file that could not be read
            qCWarning(lcSources) << "sources could not be read:" << *all.failure;
        } else if (all.value.isEmpty()) {
            // An empty store is seeded with the built-in list, which is also written back.
            list = VideoHostSource::defaulList();
            store.addList(list);
        } else {
            list = all.value;
        }
    }
    setSourceList(list);
}

void HomeController::setSourceList(QList<VideoHostSourceRealm> list)
{
    m_sourceList = std::move(list);
    Q_EMIT sourceListChanged();
    _updateDisplaySources();
}

void HomeController::_updateDisplaySources()
{
    QList<VideoHostSourceRealm> shown;
    for (const auto &s : std::as_const(m_sourceList)) {
        if (s.isLock == m_showLocked)
            shown << s;
    }
    // Only the registered controller publishes to the shared list, but every controller emits the
    // signal.
    if (findController<HomeController>() == this)
        displayList() = shown;
    Q_EMIT displaySourcesChanged();
}

void HomeController::toggleDisplaySource()
{
    m_showLocked = !m_showLocked;
    Q_EMIT showLockedChanged();
    _updateDisplaySources();
}

void HomeController::renumber()
{
    // Index mirrors position: after any insert, move or delete, entry i has index i.
    for (int i = 0; i < m_sourceList.size(); ++i)
        m_sourceList[i].index = i;
}

bool HomeController::containsAddress(const QString &api) const
{
    for (const auto &s : m_sourceList) {
        if (SourceAddress::same(s.api, api))
            return true;
    }
    return false;
}

bool HomeController::changeSourceData(const VideoHostSourceRealm &edited)
{
    VideoHostSourceRealm source = edited;
    bool found = false;
    for (auto &entry : m_sourceList) {
        // Matched by exact address text, unlike the SourceAddress::same check used for duplicates.
        // The index is kept from the installed entry.
        if (entry.api != source.api)
            continue;
        found = true;
        source.index = entry.index;
        entry = source;
        if (source.isScript()) {
            // the running script sees the new web site and code at its next call
            auto *facade = getOrPutController<WebApiController>([&] { return new WebApiController(source); },
                                                                source.instance);
            facade->source.webSite = source.webSite;
            facade->source.code = source.code;
        }
        Q_EMIT sourceListChanged();
        break;
    }
    // the current source lives in the settings, registered or not
    const VideoHostSourceRealm current = SettingModel::curVideoHostReadOnly(SettingValue());
    if (current.api == source.api) {
        SettingChanges changes;
        changes.currentSource = source;
        SettingController::updateSetting(changes);
    }
    {
        RealmVideoHostSource store;
        store.updateHost(source);
    }
    _updateDisplaySources();
    return found;
}

bool HomeController::addSource(VideoHostSourceRealm source, bool insertFirst)
{
    if (containsAddress(source.api)) {
        Toast::showToast(tr("已有相同地址的视频源") + QStringLiteral("：") + source.api);
        return false;
    }
    // Prepending shifts every index, so the list is renumbered and the copy for the store gets
    // index 0. Appending gives the old size, so with three sources the new one gets index 3.
    if (insertFirst) {
        m_sourceList.prepend(source);
        renumber();
        source.index = 0;
    } else {
        source.index = m_sourceList.size();
        m_sourceList.append(source);
    }
    {
        RealmVideoHostSource store;
        store.addSingle(source);
    }
    Q_EMIT sourceListChanged();
    _updateDisplaySources();
    return true;
}

int HomeController::addListSource(const QList<VideoHostSourceRealm> &list)
{
    QList<VideoHostSourceRealm> added;
    for (VideoHostSourceRealm s : list) {
        // A twin is any address already installed or earlier in this batch. Example: with five
        // installed, a batch of three whose second repeats the first gives indexes 5 and 6 and a
        // skipped count of 1.
        bool twin = containsAddress(s.api);
        for (const auto &a : std::as_const(added))
            twin = twin || SourceAddress::same(a.api, s.api);
        if (twin)
            continue;
        s.index = m_sourceList.size() + added.size();
        added << s;
    }
    if (added.size() < list.size())
        Toast::showToast(tr("已跳过地址重复的视频源") + QStringLiteral("：") + QString::number(list.size() - added.size()));
    if (added.isEmpty())
        return 0;
    m_sourceList.append(added);
    {
        RealmVideoHostSource store;
        store.addList(added);
    }
    Q_EMIT sourceListChanged();
    _updateDisplaySources();
    return int(added.size());
}

void HomeController::moveSource(int to, int from)
{
    // The destination comes first. Out-of-range or equal positions change nothing.
    if (from < 0 || from >= m_sourceList.size() || to < 0 || to >= m_sourceList.size() || from == to)
        return;
    m_sourceList.move(from, to);
    renumber();
    {
        RealmVideoHostSource store;
        store.moveSource(from, to);
    }
    Q_EMIT sourceListChanged();
    _updateDisplaySources();
}

void HomeController::deleteSource(const VideoHostSourceRealm &source)
{
    for (int i = 0; i < m_sourceList.size(); ++i) {
        // Only the first exact match is removed. The renumber, the store delete and the signals
        // run even if nothing matched.
        if (m_sourceList.at(i).api == source.api) {
            m_sourceList.removeAt(i);
            break;
        }
    }
    renumber();
    {
        RealmVideoHostSource store;
        store.deleteSource(source);
    }
    Q_EMIT sourceListChanged();
    _updateDisplaySources();
}

void HomeController::deleteSourceAt(int position)
{
    if (position >= 0 && position < m_sourceList.size())
        deleteSource(m_sourceList.at(position));
}

QVariantList HomeController::sourceListValue() const
{
    return toVariants(m_sourceList);
}

QVariantList HomeController::displaySourcesValue() const
{
    // Rebuilt from this controller's own list, so it holds even for an unregistered controller.
    QList<VideoHostSourceRealm> shown;
    for (const auto &s : m_sourceList) {
        if (s.isLock == m_showLocked)
            shown << s;
    }
    return toVariants(shown);
}

void HomeController::hiveRegisterAdapter()
{
    // Each reader runs a stored value through its model and back; a value that fails to parse
    // reads as a null Json.
    FStrorage::registerReader(FStrorage::videoHostSourceType, [](const Json &value) -> Json {
        auto read = VideoHostSource::fromJson(value);
        return read.ok() ? VideoHostSource::toJson(*read) : Json();
    });
    FStrorage::registerReader(FStrorage::videoDetailModelType, [](const Json &value) -> Json {
        auto read = VideoDetailModel::fromJson(value);
        return read.ok() ? read->toJson() : Json();
    });
}
