/*
 * Refreshes the support flag on init, signalling only on change.
 */
#include "player/f_pip_controller.h"

void FPiPController::onInit()
{
    FController::onInit();
    const bool supported = isSupportPIP();
    if (supported != m_isSupport) {
        m_isSupport = supported;
        Q_EMIT isSupportChanged();
    }
}
