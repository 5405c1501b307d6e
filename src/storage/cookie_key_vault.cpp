/*
 * Holds the cookie data key for the run, reading it from the keyring once and answering each
 * caller through a callback. withKey queues callers while a read is in flight and starts the read
 * on first use. load settles the state and key and answers the queue, and later callers get the
 * cached key on a following event loop turn. reset bumps a generation number so answers to an
 * older read are ignored.
 */
#include "storage/cookie_key_vault.h"

#include "storage/cookie_cipher.h"
#include "storage/keyring_backend.h"

#include <QLoggingCategory>
#include <QTimer>

namespace {
Q_LOGGING_CATEGORY(lcVault, "vorna.storage")
}

CookieKeyVault *CookieKeyVault::instance()
{
    // Created once and never deleted, so it lives until the process ends.
    static CookieKeyVault *vault = new CookieKeyVault;
    return vault;
}

void CookieKeyVault::withKey(QObject *context, KeyCallback done)
{
    switch (m_state) {
    case State::Ready:
    case State::Unavailable:
        deliver(context, std::move(done));
        return;
    case State::Loading:
        m_waiters.push_back({context, std::move(done)});
        return;
    case State::Unknown:
        m_waiters.push_back({context, std::move(done)});
        load();
        return;
    }
}

void CookieKeyVault::reset()
{
    // Keyring answers compare their captured number with this one and are dropped once it has
    // moved.
    ++m_generation;
    m_state = State::Unknown;
    // The key bytes are overwritten before the array is emptied; queued callbacks are dropped
    // without an answer.
    m_key.fill('\0');
    m_key.clear();
    m_waiters.clear();
}

void CookieKeyVault::load()
{
    m_state = State::Loading;
    const quint64 generation = m_generation;
    KeyringBackend *keyring = KeyringBackend::current();
    keyring->read(keyName, this, [this, keyring, generation](const KeyringBackend::Answer &answer) {
        if (generation != m_generation)
            return;
        switch (answer.status) {
        case KeyringBackend::Status::Ok:
            if (answer.data.size() == CookieCipher::keySize) {
                settle(State::Ready, answer.data);
            } else {
                // A damaged key is kept as it is: replacing it would orphan what it sealed.
                qCWarning(lcVault) << "the stored cookie key has the wrong size";
                // A wrong-sized key leaves the state Unavailable with an empty key until reset is
                // called.
                settle(State::Unavailable, {});
            }
            return;
        case KeyringBackend::Status::NotFound: {
            const QByteArray key = CookieCipher::newKey();
            if (key.isEmpty()) {
                settle(State::Unavailable, {});
                return;
            }
            // The new key becomes current only once the keyring has stored it; on a failed write
            // it is dropped, so nothing is sealed under a key that would be lost.
            keyring->write(keyName, key, this, [this, key, generation](const KeyringBackend::Answer &written) {
                if (generation != m_generation)
                    return;
                settle(written.status == KeyringBackend::Status::Ok ? State::Ready : State::Unavailable,
                       written.status == KeyringBackend::Status::Ok ? key : QByteArray());
            });
            return;
        }
        case KeyringBackend::Status::Unavailable:
        case KeyringBackend::Status::Failed:
            settle(State::Unavailable, {});
            return;
        }
    });
}

void CookieKeyVault::settle(State state, const QByteArray &key)
{
    m_state = state;
    m_key = key;
    std::vector<Waiter> waiters;
    // The queue is moved out first, so a callback that calls withKey again finds the settled state
    // and goes through deliver instead of into the list being walked.
    waiters.swap(m_waiters);
    for (Waiter &w : waiters) {
        // Callers whose context object has been destroyed get no answer.
        if (w.context)
            w.done(m_key);
    }
}

void CookieKeyVault::deliver(QObject *context, KeyCallback done)
{
    // The guard drops the answer if the context is destroyed before the zero timer fires.
    QPointer<QObject> guard(context);
    QTimer::singleShot(0, this, [this, guard, done = std::move(done)] {
        if (guard)
            done(m_key);
    });
}
