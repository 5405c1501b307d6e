#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

// The desktop keyring, asynchronous. Answers arrive on the caller's thread
// through `context`; an answer whose context is gone is dropped.
class KeyringBackend
{
public:
    enum class Status { Ok, NotFound, Unavailable, Failed };
    struct Answer
    {
        Status status = Status::Failed;
        QByteArray data;
        QString error;
    };
    using Callback = std::function<void(const Answer &)>;

    virtual ~KeyringBackend() = default;
    virtual void read(const QString &key, QObject *context, Callback done) = 0;
    virtual void write(const QString &key, const QByteArray &data, QObject *context, Callback done) = 0;
    virtual void remove(const QString &key, QObject *context, Callback done) = 0;

    // The backend in use: the Secret Service unless one was installed (tests).
    static KeyringBackend *current();
    // Takes no ownership; nullptr returns to the Secret Service.
    static void install(KeyringBackend *backend);
};

// The Secret Service through QtKeychain, never with its insecure fallback.
class SecretServiceKeyring : public KeyringBackend
{
public:
    explicit SecretServiceKeyring(QString service = QStringLiteral("vorna"));
    void read(const QString &key, QObject *context, Callback done) override;
    void write(const QString &key, const QByteArray &data, QObject *context, Callback done) override;
    void remove(const QString &key, QObject *context, Callback done) override;

private:
    QString m_service;
};
