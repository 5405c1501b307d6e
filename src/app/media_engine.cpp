/*
 * Checks libmpv once per process. It creates a handle with no config file and null video and audio
 * outputs, initialises it and destroys it. The outcome and any error text are kept in statics, so
 * later calls answer without checking again.
 */
#include "app/media_engine.h"

#include <mpv/client.h>

bool MediaEngine::ensureInitialized(QString *error)
{
    static int state = 0; // 0 unknown, 1 ok, -1 failed
    static QString failure;
    if (state == 0) {
        mpv_handle *probe = mpv_create();
        if (!probe) {
            failure = QStringLiteral("mpv_create failed");
        } else {
            mpv_set_option_string(probe, "config", "no");
            mpv_set_option_string(probe, "vo", "null");
            mpv_set_option_string(probe, "ao", "null");
            const int rc = mpv_initialize(probe);
            if (rc < 0)
                failure = QString::fromUtf8(mpv_error_string(rc));
            mpv_terminate_destroy(probe);
        }
        state = failure.isEmpty() ? 1 : -1;
    }
    if (state < 0 && error)
        *error = failure;
    return state > 0;
}
