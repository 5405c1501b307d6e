#pragma once
#include <QLocalServer>
#include <QObject>
#include <QString>

// One running instance per home folder: a second start hands its links over
// a local socket and exits.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(QObject *parent = nullptr);
    // true when another instance took the links (the caller then exits)
    bool forwardToRunning(const QStringList &links);
    bool listen();
    static QString serverName();

Q_SIGNALS:
    void linkReceived(const QString &link);

private:
    QLocalServer m_server;
};
