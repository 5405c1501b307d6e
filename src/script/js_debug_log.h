#pragma once
#include "script/js_runtime_types.h"

#include <QObject>
#include <QString>

// Where the runtimes' debug lines go. The script debug page listens here.
class JsDebugLog : public QObject
{
    Q_OBJECT
public:
    static JsDebugLog *instance();
    void addLog(const QString &text, JsDebugType::Value type, bool ok);

Q_SIGNALS:
    void logAdded(const QString &text, int type, bool ok);

private:
    JsDebugLog() = default;
};
