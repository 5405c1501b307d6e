/*
 * Reads typed fields out of JSON maps strictly: a missing key or a null value yields the caller's
 * fallback, while a value of the wrong kind throws JsonReadError naming the key, the expected kind
 * and the kind found. valueAt does the lookup shared by every accessor, and wrongKind builds the
 * message, for example "age" must be a number, not string.
 */
#include "storage/json_read.h"

namespace {
const Json *valueAt(const Json &map, const char *key)
{
    auto it = map.find(key);
    if (it == map.end() || it->is_null())
        return nullptr;
    return &*it;
}

[[noreturn]] void wrongKind(const char *key, const char *want, const Json &got)
{
    throw JsonReadError(QStringLiteral("\"%1\" must be %2, not %3")
                            .arg(QString::fromLatin1(key), QString::fromLatin1(want), QString::fromLatin1(got.type_name())));
}
} // namespace

namespace JsonStrict {
const Json &requireMap(const Json &value, const char *what)
{
    // what labels the value in the message, because here there is no key to name.
    if (!value.is_object())
        throw JsonReadError(QStringLiteral("%1 must be a map, not %2")
                                .arg(QString::fromLatin1(what), QString::fromLatin1(value.type_name())));
    return value;
}

QString text(const Json &map, const char *key, const QString &fallback)
{
    const Json *v = valueAt(map, key);
    if (!v)
        return fallback;
    if (!v->is_string())
        wrongKind(key, "a text", *v);
    return QString::fromStdString(v->get<std::string>());
}

std::optional<QString> optText(const Json &map, const char *key)
{
    const Json *v = valueAt(map, key);
    if (!v)
        return std::nullopt;
    if (!v->is_string())
        wrongKind(key, "a text", *v);
    return QString::fromStdString(v->get<std::string>());
}

bool boolean(const Json &map, const char *key, bool fallback)
{
    const Json *v = valueAt(map, key);
    if (!v)
        return fallback;
    if (!v->is_boolean())
        wrongKind(key, "a truth value", *v);
    return v->get<bool>();
}

std::optional<qint64> optInt(const Json &map, const char *key, std::optional<qint64> fallback)
{
    const Json *v = valueAt(map, key);
    if (!v)
        return fallback;
    if (v->is_number_integer() || v->is_number_unsigned())
        return v->get<qint64>();
    // Floats are truncated toward zero: 2.9 gives 2 and -2.9 gives -2.
    if (v->is_number_float())
        return static_cast<qint64>(v->get<double>());
    // wrongKind never returns, so no return statement is needed after it.
    wrongKind(key, "a number", *v);
}

qint64 integer(const Json &map, const char *key, qint64 fallback)
{
    return optInt(map, key, fallback).value_or(fallback);
}

QStringList textList(const Json &map, const char *key)
{
    const Json *v = valueAt(map, key);
    if (!v)
        return {};
    if (!v->is_array())
        wrongKind(key, "a list", *v);
    QStringList out;
    for (const auto &e : *v) {
        // One non-text element fails the whole list; the message names the list's key and the
        // element's kind.
        if (!e.is_string())
            wrongKind(key, "a list of texts", e);
        out << QString::fromStdString(e.get<std::string>());
    }
    return out;
}
} // namespace JsonStrict
