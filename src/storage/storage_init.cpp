/*
 * Connects the storage layer to the base library: log lines go to addLog, the base settings are
 * read from the setting controller each time the provider is called, and an engine, when given,
 * gets the image cache factory.
 */
#include "storage/storage_init.h"

#include "base/log.h"
#include "base/settings_seam.h"
#include "storage/error_log.h"
#include "storage/image_cache.h"
#include "storage/setting_controller.h"

#include <QQmlEngine>

void installStorage(QQmlEngine *engine)
{
    VornaLog::setSink([](const QString &tag, const QString &text) { addLog(tag, text); });
    SettingsSeam::setProvider([] {
        BaseSettings base;
        // Read without creating the controller: until it exists the defaults apply.
        if (auto *c = findController<SettingController>()) {
            const SettingRealm &s = c->setting();
            base.theme = int(s.theme);
            base.colorIndex = int(s.colorIndex);
            base.languageCode = s.languageCode;
            base.countryCode = s.countryCode;
            base.ignoreClass = s.ignoreClass;
            base.isTV = s.isTV.value_or(false);
        }
        return base;
    });
    registerControllerFactory<SettingController>();
    if (engine) {
        // Static so that the factory outlives this call, since the engine keeps only a pointer to
        // it.
        static ImageCacheNetworkFactory factory;
        engine->setNetworkAccessManagerFactory(&factory);
    }
}
