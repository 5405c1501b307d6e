#pragma once
// Strict and lenient reading of JSON records. Readers throw JsonReadError
// internally; the public entry points turn that into a JsonRead value, so no
// exception leaves a reader.
#include "base/json.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

class JsonReadError : public std::runtime_error
{
public:
    explicit JsonReadError(const QString &text) : std::runtime_error(text.toStdString()) {}
};

template <typename T>
struct JsonRead
{
    std::optional<T> value;
    QString error;
    bool ok() const { return value.has_value(); }
    const T &operator*() const { return *value; }
    T &operator*() { return *value; }
    const T *operator->() const { return &*value; }
    T *operator->() { return &*value; }
};

template <typename F>
auto readJsonSafely(F &&reader) -> JsonRead<decltype(reader())>
{
    try {
        return {reader(), {}};
    } catch (const std::exception &e) {
        return {std::nullopt, QString::fromUtf8(e.what())};
    }
}

namespace JsonStrict {
const Json &requireMap(const Json &value, const char *what);
// Missing key or null value: the fallback; a value of another kind throws.
QString text(const Json &map, const char *key, const QString &fallback = {});
std::optional<QString> optText(const Json &map, const char *key);
bool boolean(const Json &map, const char *key, bool fallback);
std::optional<qint64> optInt(const Json &map, const char *key, std::optional<qint64> fallback);
qint64 integer(const Json &map, const char *key, qint64 fallback);
QStringList textList(const Json &map, const char *key);
} // namespace JsonStrict
