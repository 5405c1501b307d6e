/*
 * Converts category, label, filter and video records to and from the QVariant maps QML uses, and
 * reaches the settings' current source for reading and writing. A category, label or filter map
 * made here reads back through the matching FromMap function with the same keys.
 */
#include "browse/browse_records.h"

#include "base/json.h"
#include "storage/setting_controller.h"

#if __has_include("sources/home_controller.h")
#include "sources/home_controller.h"
// Set only when the home controller header exists; changeSourceData then goes through it, else it
// writes the settings directly.
#define VORNA_HAS_HOME_CONTROLLER 1
#endif

Q_LOGGING_CATEGORY(lcBrowse, "vorna.browse")

namespace BrowseRecords {

QVariantMap classToMap(const VideoClassModel &c)
{
    return {{QStringLiteral("typeId"), c.typeId},
            {QStringLiteral("typeName"), c.typeName ? QVariant(*c.typeName) : QVariant()},
            {QStringLiteral("hasSubclass"), c.hasSubclass}};
}

VideoClassModel classFromMap(const QVariantMap &m)
{
    // A missing or null typeName becomes nullopt, matching the null that classToMap writes for an
    // absent name, so a round trip keeps the absence.
    const QVariant name = m.value(QStringLiteral("typeName"));
    return VideoClassModel(m.value(QStringLiteral("typeId")).toString(),
                           name.isValid() && !name.isNull() ? std::optional<QString>(name.toString()) : std::nullopt,
                           m.value(QStringLiteral("hasSubclass")).toBool());
}

QVariantMap labelToMap(const FilterLabel &l)
{
    return {{QStringLiteral("name"), l.name}, {QStringLiteral("id"), l.id}};
}

FilterLabel labelFromMap(const QVariantMap &m)
{
    return FilterLabel{m.value(QStringLiteral("name")).toString(), m.value(QStringLiteral("id")).toString()};
}

QVariantMap filterToMap(const FilterTitle &f)
{
    QVariantList labels;
    for (const auto &l : f.list)
        labels.append(labelToMap(l));
    return {{QStringLiteral("name"), f.name}, {QStringLiteral("list"), labels}};
}

FilterTitle filterFromMap(const QVariantMap &m)
{
    FilterTitle f;
    f.name = m.value(QStringLiteral("name")).toString();
    for (const QVariant &l : m.value(QStringLiteral("list")).toList())
        f.list.append(labelFromMap(l.toMap()));
    return f;
}

QVariantMap videoToMap(const VideoDetailModel &v, const VideoHostSourceRealm &host)
{
    // The copy leaves the caller's record unchanged. The map goes through the record's JSON form,
    // so its keys are the JSON keys.
    VideoDetailModel copy = v;
    copy.host = host;
    return jsonToVariant(copy.toJson()).toMap();
}

std::optional<VideoHostSourceRealm> sourceFrom(const QVariant &v)
{
    // Checked in order: nothing gives nullopt, and the gadget itself is returned as is. A map is
    // parsed as source JSON and gives nullopt when parsing yields no value.
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    if (v.metaType() == QMetaType::fromType<VideoHostSourceRealm>())
        return v.value<VideoHostSourceRealm>();
    if (v.canConvert<QVariantMap>()) {
        const auto read = VideoHostSource::fromJson(variantToJson(v));
        if (read.value)
            return *read.value;
    }
    return std::nullopt;
}

VideoHostSourceRealm currentSource()
{
    return SettingModel::curVideoHostReadOnly(SettingValue());
}

void changeSourceData(const VideoHostSourceRealm &source)
{
#ifdef VORNA_HAS_HOME_CONTROLLER
    HomeController::instance()->changeSourceData(source);
#else
    SettingChanges changes;
    changes.currentSource = source;
    SettingController::updateSetting(changes);
#endif
}

} // namespace BrowseRecords
