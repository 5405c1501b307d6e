/*
 * Converts between nlohmann ordered JSON and Qt variants at the QML boundary, recursing through
 * arrays and objects, and parses text without throwing. jsonToVariant maps each JSON type to its
 * Qt counterpart; variantToJson walks the other way and turns any type it does not know into a
 * list or a string.
 */
#include "base/json.h"

#include <QVariantList>
#include <QVariantMap>

QVariant jsonToVariant(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
        return {};
    case Json::value_t::boolean:
        return value.get<bool>();
    case Json::value_t::number_integer:
        // Signed and unsigned integers keep separate variant types, so 5 stays qlonglong and a
        // value above the signed range stays qulonglong.
        return QVariant::fromValue<qlonglong>(value.get<long long>());
    case Json::value_t::number_unsigned:
        return QVariant::fromValue<qulonglong>(value.get<unsigned long long>());
    case Json::value_t::number_float:
        return value.get<double>();
    case Json::value_t::string:
        return QString::fromStdString(value.get_ref<const std::string &>());
    case Json::value_t::array: {
        QVariantList list;
        list.reserve(int(value.size()));
        for (const auto &v : value)
            list.append(jsonToVariant(v));
        return list;
    }
    // QVariantMap is sorted by key, so the insertion order that ordered_json keeps is lost here.
    case Json::value_t::object: {
        QVariantMap map;
        for (auto it = value.begin(); it != value.end(); ++it)
            map.insert(QString::fromStdString(it.key()), jsonToVariant(it.value()));
        return map;
    }
    // Binary payloads and discarded values both become an invalid QVariant, the same as null.
    case Json::value_t::binary:
        return {};
    }
    return {};
}

Json variantToJson(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return nullptr;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
        return value.toLongLong();
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toULongLong();
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QString:
        return value.toString().toStdString();
    // The bytes are copied as they are into a JSON string.
    case QMetaType::QByteArray:
        return value.toByteArray().toStdString();
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        Json arr = Json::array();
        for (const auto &v : value.toList())
            arr.push_back(variantToJson(v));
        return arr;
    }
    case QMetaType::QVariantMap: {
        Json obj = Json::object();
        const auto map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            obj[it.key().toStdString()] = variantToJson(it.value());
        return obj;
    }
    // Other types become an array when they convert to a list; otherwise they become whatever
    // toString gives.
    default:
        if (value.canConvert<QVariantList>() && value.typeId() != QMetaType::QString) {
            Json arr = Json::array();
            for (const auto &v : value.toList())
                arr.push_back(variantToJson(v));
            return arr;
        }
        return value.toString().toStdString();
    }
}

std::optional<Json> parseJson(const std::string &text)
{
    // With exceptions off, malformed text yields a discarded value instead of throwing.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded())
        return std::nullopt;
    return j;
}
