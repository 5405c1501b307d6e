#pragma once
#include "storage/realm_store.h"

#include <QString>
#include <QStringList>

// Stores one entry (tag, " == ", local time, "\n", text) while recording is on.
// Never fails towards the caller; a failure inside it only shows a toast and
// never logs again.
void addLog(const QString &tag, const QString &text);

// The recording switch as addLog sees it. The settings controller keeps it in
// step with isSaveErrorLog once it has loaded the stored record; until then it is off.
namespace ErrorLogSwitch {
void set(bool on);
bool isOn();
} // namespace ErrorLogSwitch

// Builds the entry text of addLog for a given moment (local time).
QString errorLogEntry(const QString &tag, const QString &text, qint64 microsSinceEpoch);

// One entry of the log: its whole text.
struct ErrorLog
{
    QString log;
};

class RealmErrorLog : public RealmStore
{
public:
    RealmErrorLog();
    static const RealmTable &table();

    StoreStatus addLog(const QString &entry);
    // Oldest first.
    StoreResult<QStringList> getLogs();
    StoreStatus deleteLogs();
};

namespace ErrorLogExport {
// The export form: Base64 of AES-256-ECB/PKCS7 of the joined entries under the
// pair's first text, then the pair's second text; as UTF-8 bytes. Obfuscation
// for the receiver only.
QByteArray encode(const QStringList &logs, const std::pair<QString, QString> &keyPair);
} // namespace ErrorLogExport
