#pragma once
#include <QString>
#include <QVariant>
#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

// Conversions at the QML / Qt boundary only; everything else stays in Json.
QVariant jsonToVariant(const Json &value);
Json variantToJson(const QVariant &value);
inline std::string toStd(const QString &s) { return s.toStdString(); }
inline QString fromStd(const std::string &s) { return QString::fromStdString(s); }
// Parses without throwing; nullopt on malformed text.
std::optional<Json> parseJson(const std::string &text);
inline std::optional<Json> parseJson(const QByteArray &text) { return parseJson(text.toStdString()); }
