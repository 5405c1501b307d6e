#pragma once
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

// The data key that protects the cloud-drive cookie at rest: 32 random bytes
// kept in the desktop keyring, made on first need, cached for the run. When no
// keyring serves, the key is empty for the whole run and nothing may be stored.
class CookieKeyVault : public QObject
{
    Q_OBJECT
public:
    using KeyCallback = std::function<void(const QByteArray &key)>;
    static inline const QString keyName = QStringLiteral("cloud-cookie-data-key");

    static CookieKeyVault *instance();

    // Always answers later, on the event loop, through `context`.
    void withKey(QObject *context, KeyCallback done);
    bool isUnavailable() const { return m_state == State::Unavailable; }
    // Forgets the cached key and state, so the next use asks the keyring again.
    void reset();

private:
    enum class State { Unknown, Loading, Ready, Unavailable };
    struct Waiter
    {
        QPointer<QObject> context;
        KeyCallback done;
    };

    CookieKeyVault() = default;
    void load();
    void settle(State state, const QByteArray &key);
    void deliver(QObject *context, KeyCallback done);

    State m_state = State::Unknown;
    QByteArray m_key;
    std::vector<Waiter> m_waiters;
    quint64 m_generation = 0;
};
