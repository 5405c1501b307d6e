/*
 * Keeps one running instance per home folder. The socket name comes from a hash of the home path.
 * The first instance listens and emits linkReceived for each non-empty line a client sends. A
 * later start connects, writes its links one per line and reports true, so the caller can exit.
 */
#include "app/single_instance.h"

#include "base/log.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>

SingleInstance::SingleInstance(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                // An incomplete line stays buffered until its newline arrives.
                while (socket->canReadLine()) {
                    const QString link = QString::fromUtf8(socket->readLine()).trimmed();
                    if (!link.isEmpty())
                        Q_EMIT linkReceived(link);
                }
            });
        }
    });
}

QString SingleInstance::serverName()
{
    const QByteArray home = QDir::homePath().toUtf8();
    // The first 16 hex characters of the SHA-256 of the home path, so the same home always gives
    // the same name.
    return QStringLiteral("vorna-")
        + QString::fromLatin1(QCryptographicHash::hash(home, QCryptographicHash::Sha256).toHex().left(16));
}

bool SingleInstance::forwardToRunning(const QStringList &links)
{
    QLocalSocket socket;
    socket.connectToServer(serverName());
    // If no instance answers within 500 ms, false is returned.
    if (!socket.waitForConnected(500))
        return false;
    for (const QString &link : links)
        socket.write(link.toUtf8().replace('\n', ' ') + '\n');
    socket.flush();
    socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::listen()
{
    // UserAccessOption limits the socket to the same user.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (m_server.listen(serverName()))
        return true;
    // a stale socket of a crashed run
    QLocalServer::removeServer(serverName());
    const bool ok = m_server.listen(serverName());
    if (!ok)
        qCWarning(lcApp) << "cannot listen for links:" << m_server.errorString();
    return ok;
}
