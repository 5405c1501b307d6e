#pragma once
#include "base/controller_registry.h"
#include "storage/video_host_source.h"

#include <QString>

// The editor of one installed source. The record is found by the address it
// had when the editor opened, so an edited address is saved too.
class EditVideoHostController : public FController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("controllers come from the registry")
    Q_PROPERTY(bool found READ found CONSTANT)
    Q_PROPERTY(bool isScript READ isScript CONSTANT)
    Q_PROPERTY(QString name MEMBER m_name NOTIFY changed)
    Q_PROPERTY(QString api MEMBER m_api NOTIFY changed)
    Q_PROPERTY(QString remark MEMBER m_remark NOTIFY changed)
    Q_PROPERTY(QString webSite MEMBER m_webSite NOTIFY changed)
    Q_PROPERTY(QString userAgent MEMBER m_userAgent NOTIFY changed)
    Q_PROPERTY(bool isLock MEMBER m_isLock NOTIFY changed)
    Q_PROPERTY(bool noHistory MEMBER m_noHistory NOTIFY changed)
public:
    explicit EditVideoHostController(const QString &originalApi = {}) : m_originalApi(originalApi) {}
    void onInit() override;

    bool found() const { return m_found; }
    bool isScript() const { return !m_source.instance.isEmpty(); }
    QString originalApi() const { return m_originalApi; }

    // Writes the edits into the installed source; false (with a toast) when they cannot be.
    Q_INVOKABLE bool save();

Q_SIGNALS:
    void changed();

private:
    QString m_originalApi;
    VideoHostSourceRealm m_source;
    bool m_found = false;
    QString m_name, m_api, m_remark, m_webSite, m_userAgent;
    bool m_isLock = false;
    bool m_noHistory = false;
};
