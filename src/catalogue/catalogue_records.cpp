/*
 * Reads catalogue JSON into the records and writes videos and labels back out. Each strict reader
 * throws JsonReadError when the data doesn't fit, and the fromJson and fromMap wrappers catch this
 * through readJsonSafely into a JsonRead. Fields read leniently are converted with toStringX, and
 * valueAt treats a null value the same as a missing key. BigDataModel::readMap always produces
 * non-null list and classList; fromJson returns the fully empty model for null input or for text
 * that decodes to an array.
 */
#include "catalogue/catalogue_records.h"

#include "base/tools.h"

namespace {
const Json *valueAt(const Json &map, const char *key)
{
    auto it = map.find(key);
    // A null value counts as absent. The returned pointer is only valid while map lives.
    if (it == map.end() || it->is_null())
        return nullptr;
    return &*it;
}

std::optional<QString> trimmedText(const Json &map, const char *key)
{
    auto v = JsonStrict::optText(map, key);
    // Trimmed only when present, so an absent key stays std::nullopt rather than becoming empty
    // text.
    if (v)
        *v = v->trimmed();
    return v;
}

QString lenient(const Json &map, const char *key)
{
    const Json *v = valueAt(map, key);
    return v ? toStringX(*v) : QString();
}

std::optional<QStringList> playFrom(const Json &map)
{
    const Json *v = valueAt(map, "vod_play_from");
    if (!v)
        return std::nullopt;
    // Text is split on "$$$", so "a$$$b" gives ["a","b"]. Empty text, an empty array or an empty
    // object give std::nullopt, and any other kind throws.
    if (v->is_string()) {
        const QString text = QString::fromStdString(v->get<std::string>());
        if (text.isEmpty())
            return std::nullopt;
        return text.split(QStringLiteral("$$$"));
    }
    if ((v->is_array() || v->is_object()) && v->empty())
        return std::nullopt;
    throw JsonReadError(QStringLiteral("\"vod_play_from\" must be a text, not %1").arg(QString::fromLatin1(v->type_name())));
}

Json optJson(const std::optional<QString> &v)
{
    // An absent value is written as JSON null, which the readers treat as missing.
    return v ? Json(v->toStdString()) : Json(nullptr);
}

const Json &requireList(const Json &value, const char *key)
{
    if (!value.is_array())
        throw JsonReadError(QStringLiteral("\"%1\" must be a list, not %2")
                                .arg(QString::fromLatin1(key), QString::fromLatin1(value.type_name())));
    return value;
}
} // namespace

FilterLabel FilterLabel::read(const Json &value)
{
    // The value goes through safeJsonDecode before the map check. Both fields are read strictly.
    const Json d = safeJsonDecode(value);
    const Json &m = JsonStrict::requireMap(d, "a filter label");
    FilterLabel label;
    label.id = JsonStrict::text(m, "id");
    label.name = JsonStrict::text(m, "name");
    return label;
}

JsonRead<FilterLabel> FilterLabel::fromJson(const Json &value)
{
    return readJsonSafely([&] { return read(value); });
}

Json FilterLabel::toJson() const
{
    return Json{{"id", id.toStdString()}, {"name", name.toStdString()}};
}

FilterTitle FilterTitle::read(const Json &value)
{
    const Json d = safeJsonDecode(value);
    const Json &m = JsonStrict::requireMap(d, "a filter group");
    FilterTitle title;
    title.name = JsonStrict::text(m, "name");
    const Json *list = valueAt(m, "list");
    // A null "list" counts as missing. One unreadable label fails the whole group.
    if (!list)
        throw JsonReadError(QStringLiteral("a filter group needs \"list\""));
    for (const auto &e : requireList(*list, "list"))
        title.list << FilterLabel::read(e);
    return title;
}

JsonRead<FilterTitle> FilterTitle::fromJson(const Json &value)
{
    return readJsonSafely([&] { return read(value); });
}

VideoClassModel VideoClassModel::read(const Json &map)
{
    const Json &m = JsonStrict::requireMap(map, "a category");
    const Json *sub = valueAt(m, "hasSubclass");
    // type_id is read leniently. hasSubclass is false when absent or null, and otherwise follows
    // toBoolX.
    return VideoClassModel(lenient(m, "type_id"), JsonStrict::optText(m, "type_name"), sub && toBoolX(*sub));
}

JsonRead<VideoClassModel> VideoClassModel::fromMap(const Json &map)
{
    return readJsonSafely([&] { return read(map); });
}

VideoDetailModel VideoDetailModel::read(const Json &map)
{
    const Json &m = JsonStrict::requireMap(map, "a video");
    VideoDetailModel v;
    v.vodId = lenient(m, "vod_id");
    v.vodName = trimmedText(m, "vod_name");
    v.typeId = lenient(m, "type_id");
    v.typeName = JsonStrict::optText(m, "type_name");
    v.vodTime = JsonStrict::optText(m, "vod_time");
    v.vodRemarks = lenient(m, "vod_remarks").trimmed();
    v.vodPic = JsonStrict::optText(m, "vod_pic");
    v.vodPlayUrl = JsonStrict::optText(m, "vod_play_url");
    v.vodContent = trimmedText(m, "vod_content");
    v.vodDuration = lenient(m, "vod_duration");
    v.vodDoubanScore = lenient(m, "vod_douban_score");
    v.vodLang = JsonStrict::optText(m, "vod_lang");
    v.vodYear = lenient(m, "vod_year");
    v.vodTag = JsonStrict::optText(m, "vod_tag");
    v.vodActor = JsonStrict::optText(m, "vod_actor");
    v.vodDirector = JsonStrict::optText(m, "vod_director");
    v.vodBlurb = trimmedText(m, "vod_blurb");
    v.vodArea = JsonStrict::optText(m, "vod_area");
    v.vodPlayFrom = playFrom(m);
    const Json *host = valueAt(m, "host");
    // A video without a host gets a copy of the first default source.
    v.host = host ? VideoHostSource::readJson(*host) : VideoHostSource::copyWith(VideoHostSource::defaulList().constFirst());
    v.quarkUrl = JsonStrict::optText(m, "quarkUrl");
    v.ucUrl = JsonStrict::optText(m, "ucUrl");
    return v;
}

JsonRead<VideoDetailModel> VideoDetailModel::fromJson(const Json &map)
{
    return readJsonSafely([&] { return read(map); });
}

Json VideoDetailModel::toJson() const
{
    Json j = Json::object();
    j["vod_id"] = vodId.toStdString();
    j["vod_name"] = optJson(vodName);
    j["type_id"] = typeId.toStdString();
    j["type_name"] = optJson(typeName);
    j["vod_time"] = optJson(vodTime);
    j["vod_remarks"] = vodRemarks.toStdString();
    j["vod_pic"] = optJson(vodPic);
    j["vod_play_url"] = optJson(vodPlayUrl);
    j["vod_content"] = optJson(vodContent);
    j["vod_duration"] = vodDuration.toStdString();
    j["vod_douban_score"] = vodDoubanScore.toStdString();
    j["vod_lang"] = optJson(vodLang);
    j["vod_year"] = vodYear.toStdString();
    j["vod_tag"] = optJson(vodTag);
    j["vod_actor"] = optJson(vodActor);
    j["vod_director"] = optJson(vodDirector);
    j["vod_blurb"] = optJson(vodBlurb);
    j["vod_area"] = optJson(vodArea);
    j["host"] = VideoHostSource::toJson(host);
    j["quarkUrl"] = optJson(quarkUrl);
    j["ucUrl"] = optJson(ucUrl);
    return j;
}

BigDataModel BigDataModel::readMap(const Json &map)
{
    const Json &m = JsonStrict::requireMap(map, "a catalogue answer");
    // A "msg" of the wrong kind still fails the whole read.
    JsonStrict::optText(m, "msg"); // checked, not kept
    BigDataModel model;
    // Set before the keys are read, so a map without "list" or "class" reads as empty lists rather
    // than null.
    model.list = QList<VideoDetailModel>();
    model.classList = QList<VideoClassModel>();
    if (const Json *list = valueAt(m, "list"))
        for (const auto &e : requireList(*list, "list"))
            model.list->append(VideoDetailModel::read(e));
    if (const Json *classes = valueAt(m, "class"))
        for (const auto &e : requireList(*classes, "class"))
            model.classList->append(VideoClassModel::read(e));
    // total keeps 0 unless the key is present.
    if (const Json *total = valueAt(m, "total"))
        model.total = toIntX(*total);
    if (const Json *filter = valueAt(m, "filter"))
        for (const auto &e : requireList(*filter, "filter"))
            model.filter << FilterTitle::read(e);
    return model;
}

JsonRead<BigDataModel> BigDataModel::fromMap(const Json &map)
{
    return readJsonSafely([&] { return readMap(map); });
}

JsonRead<BigDataModel> BigDataModel::fromJson(const Json &value)
{
    return readJsonSafely([&] {
        // Null gives the empty model. A non-text value is read as a map. Text is decoded first,
        // and decoded text that is an array gives the empty model; anything else goes to readMap,
        // which fails on a non-map.
        if (value.is_null())
            return BigDataModel();
        if (!value.is_string())
            return readMap(value);
        const Json decoded = safeJsonDecode(value);
        if (decoded.is_array())
            return BigDataModel();
        return readMap(decoded);
    });
}
