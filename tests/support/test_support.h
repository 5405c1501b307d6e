#pragma once
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace TestSupport {
// A fresh documents folder for one test; Config::documentsPath points at it.
class TempDocuments
{
public:
    TempDocuments();
    ~TempDocuments();
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

QString sourceDir();
QString binaryDir();
// Spins the event loop until pred() or the timeout; returns pred().
bool waitFor(const std::function<bool()> &pred, int timeoutMs = 5000);
} // namespace TestSupport
