/*
 * Shows the digit pad as a centred overlay and reports the outcome through a callback.
 * showPassWordView passes at once when it is asked to check and no password is stored. Otherwise
 * it creates a PassWordView with a distinct overlay tag. The overlay's answer deletes the pad and
 * calls done with true only for a boolean true result.
 */
#include "sources/password_view.h"

#include "base/toast.h"
#include "sources/lock_password.h"
#include "sources/settings_access.h"

#include <QUrl>
#include <QVariant>

namespace {
// A counter that keeps each pad's overlay tag distinct, so dismissing one pad never closes
// another.
int nextPad = 1;
}

bool PassWordView::hasPassword()
{
    return !SettingsAccess::password().isEmpty();
}

void PassWordView::showPassWordView(QObject *context, Done done, bool isSet, const QString &title)
{
    if (!isSet && !hasPassword()) {
        if (done)
            done(true);
        return;
    }
    const QString shownTitle = (isSet && title.isEmpty()) ? QStringLiteral("设置密码") : title;
    // owned by the overlay's answer; the context's end takes it too
    auto *pad = new PassWordView(isSet, shownTitle, context ? context : Toast::instance());
    const QString tag = QStringLiteral("passwordPad%1").arg(nextPad++);
    pad->setOverlayTag(tag);
    QPointer<PassWordView> guard(pad);
    Toast::showPresent(QUrl(QString::fromLatin1(pageUrl)), {{QStringLiteral("pad"), QVariant::fromValue<QObject *>(pad)}},
                       true, Toast::Center, tag, context, [guard, done](const QVariant &result) {
                           const bool ok = result.typeId() == QMetaType::Bool && result.toBool();
                           if (guard)
                               guard->deleteLater();
                           if (done)
                               done(ok);
                       });
}

PassWordView::PassWordView(bool isSet, const QString &title, QObject *parent)
    : QObject(parent), m_isSet(isSet), m_title(title)
{
}

void PassWordView::press(int digit)
{
    // Only the digits 1 to 4 are taken, and none after the pad has closed. In check mode each
    // press tests the whole input, so the pad closes as soon as the typed digits equal the stored
    // password.
    if (m_done || digit < 1 || digit > 4)
        return;
    m_input.append(QChar(u'0' + digit));
    Q_EMIT inputTextChanged();
    if (!m_isSet && LockPassword::matches(m_input, SettingsAccess::password()))
        close();
}

void PassWordView::confirm()
{
    if (m_done || !m_isSet)
        return;
    const QString digest = LockPassword::digest(m_input);
    // Empty input gives an empty digest, which clears the lock. Only a failed digest of non-empty
    // input is refused.
    if (!m_input.isEmpty() && digest.isEmpty()) {
        // the random source failed: keep the old password rather than drop the lock
        Toast::showToast(QStringLiteral("设置密码失败"));
        return;
    }
    SettingsAccess::setPassword(digest);
    // The masked text is taken before close, which ends the pad.
    const QString masked = maskedText();
    close();
    Toast::showToast(tr("密码为") + QStringLiteral("：") + masked);
}

void PassWordView::close()
{
    m_done = true;
    Q_EMIT passed();
    if (!m_tag.isEmpty())
        Toast::dismiss(m_tag, true);
}
