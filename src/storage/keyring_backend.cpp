/*
 * Runs keyring reads, writes and deletes as QtKeychain jobs for one service name and reports each
 * outcome through a callback. run() starts a job and routes its finished signal through answerOf,
 * which turns the QtKeychain error code into one of four statuses; for reads it then copies the
 * secret into the answer. current() hands out an installed backend if there is one, else a shared
 * SecretServiceKeyring.
 */
#include "storage/keyring_backend.h"

#include <QLoggingCategory>
#include <qt6keychain/keychain.h>

namespace {
Q_LOGGING_CATEGORY(lcKeyring, "vorna.storage")

KeyringBackend *&installed()
{
    static KeyringBackend *backend = nullptr;
    return backend;
}

KeyringBackend::Answer answerOf(QKeychain::Job *job)
{
    KeyringBackend::Answer answer;
    // The error text is kept for every status except Ok, where it is cleared.
    answer.error = job->errorString();
    switch (job->error()) {
    case QKeychain::NoError:
        answer.status = KeyringBackend::Status::Ok;
        answer.error.clear();
        break;
    case QKeychain::EntryNotFound:
        answer.status = KeyringBackend::Status::NotFound;
        break;
    // These codes mean the keyring cannot be used at all, rather than that one request failed, so
    // they map to Unavailable.
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
    case QKeychain::AccessDeniedByUser:
    case QKeychain::AccessDenied:
        answer.status = KeyringBackend::Status::Unavailable;
        break;
    default:
        answer.status = KeyringBackend::Status::Failed;
        break;
    }
    // A missing entry is an expected answer, so only Unavailable and Failed are logged.
    if (answer.status != KeyringBackend::Status::Ok && answer.status != KeyringBackend::Status::NotFound)
        qCWarning(lcKeyring) << "keyring:" << answer.error;
    return answer;
}

void run(QKeychain::Job *job, QObject *context, KeyringBackend::Callback done,
         std::function<void(QKeychain::Job *, KeyringBackend::Answer &)> fill = {})
{
    // Auto-delete frees the job after it finishes, so no caller holds it afterwards.
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    // With a context, Qt drops the connection when that object is destroyed, so done never runs
    // for it; without one the job itself is the receiver.
    QObject *receiver = context ? context : job;
    QObject::connect(job, &QKeychain::Job::finished, receiver, [done = std::move(done), fill](QKeychain::Job *j) {
        KeyringBackend::Answer answer = answerOf(j);
        // fill runs only on success, so a failed read carries empty data.
        if (fill && answer.status == KeyringBackend::Status::Ok)
            fill(j, answer);
        done(answer);
    });
    job->start();
}
} // namespace

KeyringBackend *KeyringBackend::current()
{
    if (installed())
        return installed();
    // Created on first use with the default service name and shared by every later call.
    static SecretServiceKeyring secretService;
    return &secretService;
}

void KeyringBackend::install(KeyringBackend *backend)
{
    installed() = backend;
}

SecretServiceKeyring::SecretServiceKeyring(QString service)
    : m_service(std::move(service))
{
}

void SecretServiceKeyring::read(const QString &key, QObject *context, Callback done)
{
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    run(job, context, std::move(done), [](QKeychain::Job *j, Answer &answer) {
        // The cast matches the ReadPasswordJob that this method created.
        answer.data = static_cast<QKeychain::ReadPasswordJob *>(j)->binaryData();
    });
}

void SecretServiceKeyring::write(const QString &key, const QByteArray &data, QObject *context, Callback done)
{
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setBinaryData(data);
    run(job, context, std::move(done));
}

void SecretServiceKeyring::remove(const QString &key, QObject *context, Callback done)
{
    auto *job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(key);
    run(job, context, std::move(done));
}
