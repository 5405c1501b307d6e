/*
 * A process-wide debug log: addLog only re-emits its arguments as logAdded, with the type passed
 * as an int.
 */
#include "script/js_debug_log.h"

JsDebugLog *JsDebugLog::instance()
{
    static JsDebugLog *log = new JsDebugLog;
    return log;
}

void JsDebugLog::addLog(const QString &text, JsDebugType::Value type, bool ok)
{
    Q_EMIT logAdded(text, int(type), ok);
}
