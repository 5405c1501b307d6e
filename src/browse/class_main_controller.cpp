/*
 * Loads the current source's categories and splits them into shown and hidden tabs by the names
 * stored on that source. Edits to that choice and to the card layout are written back to the
 * source through BrowseRecords. onInit installs the settings' source-changed callback and onClose
 * removes it. A change to another source drops the category controllers and reloads. Each load is
 * tagged with a generation, so only the newest answer is applied.
 */
#include "browse/class_main_controller.h"

#include "base/config.h"
#include "browse/browse_records.h"
#include "browse/class_list_controller.h"
#include "browse/sub_class_controller.h"
#include "catalogue/api.h"
#include "storage/setting_controller.h"

#include <QSet>

QString ClassMainController::nameOf(const VideoClassModel &c)
{
    // Unnamed categories all share one fixed name, so in the name map a later one replaces an
    // earlier one.
    return c.typeName.value_or(QStringLiteral("未知"));
}

ClassMainController::Split ClassMainController::split(const QList<VideoClassModel> &answer, bool isApiSource,
                                                      const QStringList &storedNames)
{
    Split out;
    QList<VideoClassModel> classes;
    // Only non-script sources get an extra leading category with an empty typeId and no subclass.
    if (isApiSource)
        classes.append(VideoClassModel(QString(), QStringLiteral("最新"), false));
    classes.append(answer);
    QList<VideoClassModel> kept;
    QStringList names;
    for (const auto &c : classes) {
        // A missing name is checked as an empty string.
        if (Config::isBanClass(c.typeName.value_or(QString())))
            continue;
        kept.append(c);
        out.classMap.insert(nameOf(c), c);
        names.append(nameOf(c));
    }
    // a name stored twice shows once
    QStringList stored;
    for (const QString &n : storedNames) {
        if (!stored.contains(n))
            stored.append(n);
    }
    if (!stored.isEmpty()) {
        QList<VideoClassModel> rest = kept;
        for (const QString &name : stored) {
            bool found = false;
            // Walks backwards so removeAt does not skip the next element. Every class with that
            // name leaves rest, but the name is shown once, as the last class inserted under it in
            // classMap.
            for (qsizetype i = rest.size() - 1; i >= 0; --i) {
                if (nameOf(rest[i]) == name) {
                    rest.removeAt(i);
                    found = true;
                }
            }
            if (found)
                out.show.append(out.classMap.value(name));
        }
        // Worked example: answer A, B, C with stored C, X, A gives show C, A, hide B and
        // showNameList C, X, A; the unmatched X stays in the stored names.
        out.hide = rest;
        out.showNameList = stored;
    } else {
        out.show = kept;
        out.showNameList = names;
    }
    // Also reached when stored is empty and every class was banned; show and hide then both stay
    // empty.
    if (out.show.isEmpty()) {
        // no stored name matched
        out.showNameList = names;
        out.show = kept;
        out.hide.clear();
    }
    return out;
}

ClassMainController::ClassMainController() = default;

void ClassMainController::onInit()
{
    FGetxController::onInit();
    m_curSource = BrowseRecords::currentSource();
    // The settings controller holds a single callback slot. The lambda captures this, which is why
    // onClose clears it.
    SettingController::instance()->onSourceChanged = [this](const VideoHostSourceRealm &source) {
        onCurrentSourceChanged(source);
    };
    // name and layout are read from the settings' current source
    connect(SettingController::instance(), &SettingController::settingChanged, this, &ClassMainController::sourceChanged);
    connect(this, &FGetxController::retryRequested, this, &ClassMainController::getData);
    getData();
}

void ClassMainController::onClose()
{
    auto *settings = findController<SettingController>();
    if (settings)
        settings->onSourceChanged = nullptr;
    FGetxController::onClose();
}

void ClassMainController::onCurrentSourceChanged(const VideoHostSourceRealm &source)
{
    // The same api, webSite and code count as the same source being edited. Only the stored copy
    // and the header update, and the loaded categories stay.
    if (m_curSource && source.api == m_curSource->api && source.webSite == m_curSource->webSite
        && source.code == m_curSource->code) {
        m_curSource = source;
        Q_EMIT sourceChanged();
        return;
    }
    setLoadState(LoadStateEnum::loading);
    // Must run before m_show is cleared, since it removes only the controllers of the shown
    // categories.
    deleteSubController();
    m_show.clear();
    m_hide.clear();
    m_classMap.clear();
    Q_EMIT classesChanged();
    m_curSource = source;
    Q_EMIT sourceChanged();
    getData();
}

void ClassMainController::readDisplayClass()
{
    m_showNameList = BrowseRecords::currentSource().displayClassList;
}

void ClassMainController::getData()
{
    // Takes the stored names fresh from the settings before split uses them.
    readDisplayClass();
    const VideoHostSourceRealm source = BrowseRecords::currentSource();
    const quint64 generation = ++m_generation;
    API::getVideoMainClassData(source, this, [this, generation, source](std::optional<BigDataModel> answer) {
        if (generation != m_generation)
            return; // a newer load owns the categories
        // A failed load leaves the shown, hidden and name lists untouched here.
        if (!answer) {
            changeNull();
            return;
        }
        // A missing class list counts as empty.
        const Split s = split(answer->classList.value_or(QList<VideoClassModel>{}), !source.isScript(), m_showNameList);
        m_show = s.show;
        m_hide = s.hide;
        m_classMap = s.classMap;
        m_showNameList = s.showNameList;
        setLoadState(m_show.isEmpty() ? LoadStateEnum::empty : LoadStateEnum::success);
        Q_EMIT classesChanged();
    });
}

void ClassMainController::deleteSubController()
{
    auto *registry = ControllerRegistry::instance();
    for (const auto &c : std::as_const(m_show)) {
        // Keys match those BrowseControllers uses for these controllers: the controller's class
        // name and the category's typeId.
        registry->remove(QString::fromLatin1(ClassListController::staticMetaObject.className()), c.typeId);
        registry->remove(QString::fromLatin1(SubClassController::staticMetaObject.className()), c.typeId);
    }
}

void ClassMainController::changeAndSaveShowList(const QString &typeName, bool show)
{
    if (show) {
        // The name goes to the end of the order, so a category shown again appears as the last
        // tab.
        m_showNameList.append(typeName);
        if (m_classMap.contains(typeName))
            m_show.append(m_classMap.value(typeName));
        m_hide.removeIf([&](const VideoClassModel &c) { return nameOf(c) == typeName; });
    } else {
        m_showNameList.removeAll(typeName);
        m_show.removeIf([&](const VideoClassModel &c) { return nameOf(c) == typeName; });
        if (m_classMap.contains(typeName))
            m_hide.append(m_classMap.value(typeName));
    }
    Q_EMIT classesChanged();
    saveDisplayClass();
}

void ClassMainController::saveDisplayClass()
{
    // An empty list is never written, so hiding every category leaves the previously stored choice
    // in the settings.
    if (m_showNameList.isEmpty())
        return;
    SettingRealm &setting = SettingValue();
    VideoHostSourceRealm source = SettingModel::curVideoHostReadOnly(setting);
    source.displayClassList = m_showNameList;
    BrowseRecords::changeSourceData(source);
}

void ClassMainController::sortClassList(const QString &dragged, const QString &target)
{
    const qsizetype a = m_showNameList.indexOf(dragged);
    const qsizetype b = m_showNameList.indexOf(target);
    if (a < 0 || b < 0)
        return;
    // Removes first, then inserts at the target's old index. With A, B, C, D, dragging A onto C
    // gives B, C, A, D, and dragging D onto B gives A, D, B, C.
    m_showNameList.removeAt(a);
    m_showNameList.insert(qMin(b, m_showNameList.size()), dragged);
    // The shown tabs are rebuilt from the names, and names without a class in the map are skipped.
    m_show.clear();
    for (const QString &name : std::as_const(m_showNameList)) {
        if (m_classMap.contains(name))
            m_show.append(m_classMap.value(name));
    }
    Q_EMIT classesChanged();
    saveDisplayClass();
}

void ClassMainController::switchLayout()
{
    VideoHostSourceRealm source = BrowseRecords::currentSource();
    // 3 wraps to 0. The layout is written to the source and the header is told to read it again.
    source.uiType = source.uiType == 3 ? 0 : source.uiType + 1;
    BrowseRecords::changeSourceData(source);
    m_curSource = source;
    Q_EMIT sourceChanged();
}

QVariantList ClassMainController::showClassListValue() const
{
    QVariantList out;
    for (const auto &c : m_show)
        out.append(BrowseRecords::classToMap(c));
    return out;
}

QVariantList ClassMainController::hideClassListValue() const
{
    QVariantList out;
    for (const auto &c : m_hide)
        out.append(BrowseRecords::classToMap(c));
    return out;
}

QString ClassMainController::sourceName() const
{
    // Read from the settings on each call rather than from m_curSource, so it follows every
    // settingChanged.
    return BrowseRecords::currentSource().name;
}

int ClassMainController::uiType() const
{
    return int(BrowseRecords::currentSource().uiType);
}
