#pragma once
#include "base/f_getx_controller.h"
#include "base/json.h"

#include <QString>

// The single-source form: a name and an address, tested before install;
// an address ending in ".json" is imported as a source list.
class AddSingleSourceController : public FGetxController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("controllers come from the registry")
    Q_PROPERTY(bool isVideo READ isVideo CONSTANT)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY changed)
    Q_PROPERTY(bool putFirst READ putFirst WRITE setPutFirst NOTIFY changed)
    Q_PROPERTY(bool isLock READ isLock WRITE setIsLock NOTIFY changed)
    Q_PROPERTY(bool noHistory READ noHistory WRITE setNoHistory NOTIFY changed)
public:
    explicit AddSingleSourceController(bool isVideo = true) : m_isVideo(isVideo) {}
    void onClose() override;

    bool isVideo() const { return m_isVideo; }
    QString name() const { return m_name; }
    void setName(const QString &v) { if (v != m_name) { m_name = v; Q_EMIT changed(); } }
    QString url() const { return m_url; }
    void setUrl(const QString &v) { if (v != m_url) { m_url = v; Q_EMIT changed(); } }
    bool putFirst() const { return m_putFirst; }
    void setPutFirst(bool v) { if (v != m_putFirst) { m_putFirst = v; Q_EMIT changed(); } }
    bool isLock() const { return m_isLock; }
    void setIsLock(bool v) { if (v != m_isLock) { m_isLock = v; Q_EMIT changed(); } }
    bool noHistory() const { return m_noHistory; }
    void setNoHistory(bool v) { if (v != m_noHistory) { m_noHistory = v; Q_EMIT changed(); } }

    Q_INVOKABLE void saveSource();
    // Whether a catalogue answer has categories (the test of a single source).
    static bool answerHasCategories(const Json &data);

Q_SIGNALS:
    void changed();
    // The test ran: passed means installed.
    void saved(bool passed);

private:
    bool m_isVideo;
    QString m_name;
    QString m_url;
    bool m_putFirst = false;
    bool m_isLock = false;
    bool m_noHistory = false;
};
