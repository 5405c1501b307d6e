/*
 * Registry controller that exposes picture-in-picture support to QML as a property that stays
 * false.
 */
#pragma once
#include "base/controller_registry.h"

// Whether the platform offers picture-in-picture; this desktop build has none.
class FPiPController : public FController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("from the controller registry")
    Q_PROPERTY(bool isSupport READ isSupport NOTIFY isSupportChanged)
public:
    explicit FPiPController(QObject *parent = nullptr) : FController(parent) {}
    void onInit() override;
    bool isSupport() const { return m_isSupport; }
    static bool isSupportPIP() { return false; }

Q_SIGNALS:
    void isSupportChanged();

private:
    // Starts false, like isSupportPIP, so onInit emits no change.
    bool m_isSupport = false;
};
