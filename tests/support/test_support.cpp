/*
 * Helpers for tests: a scoped swap of Config::documentsPath to a temporary folder, paths read from
 * environment variables, and a polling wait that keeps the Qt event loop running.
 */
#include "test_support.h"

#include "base/config.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace TestSupport {
TempDocuments::TempDocuments()
    : m_previous(Config::documentsPath)
{
    // The previous path is restored by the destructor, and the folder is deleted with m_dir.
    Config::documentsPath = m_dir.path();
}

TempDocuments::~TempDocuments()
{
    Config::documentsPath = m_previous;
}

QString sourceDir()
{
    return qEnvironmentVariable("VORNA_SOURCE_DIR");
}

QString binaryDir()
{
    return qEnvironmentVariable("VORNA_BINARY_DIR");
}

bool waitFor(const std::function<bool()> &pred, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!pred()) {
        // The predicate is checked once more after expiry, so a last-moment change still counts.
        if (deadline.hasExpired())
            return pred();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents does not run deleteLater requests at this level, so they are sent
        // explicitly and objects such as closed sockets are actually destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(2);
    }
    return true;
}
} // namespace TestSupport
