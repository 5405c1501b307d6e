#pragma once
#include "base/json.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace JSRuntimeState {
Q_NAMESPACE
QML_ELEMENT
enum Value { launching = 0, success = 1, error = 2 };
Q_ENUM_NS(Value)
} // namespace JSRuntimeState

// The order matters: the debug page picks its switches by it.
namespace JsDebugType {
Q_NAMESPACE
QML_ELEMENT
enum Value { ready = 0, netLog = 1, jsLog = 2, evaluateJS = 3 };
Q_ENUM_NS(Value)
} // namespace JsDebugType

// The result of one evaluation as it crosses the worker boundary.
struct JsEvalResultWrapper
{
    QString stringResult;
    bool isPromise = false;
    bool isError = false;

    Json toJson() const
    {
        return Json{{"stringResult", toStd(stringResult)}, {"isPromise", isPromise}, {"isError", isError}};
    }
    static JsEvalResultWrapper fromJson(const Json &map)
    {
        JsEvalResultWrapper r;
        if (!map.is_object())
            return r;
        if (auto it = map.find("stringResult"); it != map.end() && it->is_string())
            r.stringResult = fromStd(it->get<std::string>());
        if (auto it = map.find("isPromise"); it != map.end() && it->is_boolean())
            r.isPromise = it->get<bool>();
        if (auto it = map.find("isError"); it != map.end() && it->is_boolean())
            r.isError = it->get<bool>();
        return r;
    }
};

// One debug line from the worker.
struct OnMessageDebugData
{
    QString text;
    JsDebugType::Value type = JsDebugType::jsLog;
    bool ok = true;
};
