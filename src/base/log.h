#pragma once
#include <QLoggingCategory>
#include <QString>
#include <functional>

// Every category of the project is named "vorna.*"; only those lines reach the error log.
Q_DECLARE_LOGGING_CATEGORY(lcBase)
Q_DECLARE_LOGGING_CATEGORY(lcApp)

namespace VornaLog {
using Sink = std::function<void(const QString &tag, const QString &text)>;

// The error log plugs in here once it exists; until then lines are only printed.
void setSink(Sink sink);
// Writes one entry through the sink; a sink that logs while logging is not re-entered.
void write(const QString &tag, const QString &text);
// Print hook: the project's own lines go to the sink under "拦截print" and are printed
// as "Interceptor: <line>"; everything else goes to the previous handler unchanged.
void installMessageHandler();
bool isOwnCategory(const char *category);
QString stackTrace();
} // namespace VornaLog
