/*
 * Lets the base library read settings through a function installed at run time; while none is
 * installed, current() gives the record's defaults.
 */
#include "base/settings_seam.h"

namespace {
std::function<BaseSettings()> &provider()
{
    static std::function<BaseSettings()> p;
    return p;
}
} // namespace

void SettingsSeam::setProvider(std::function<BaseSettings()> p)
{
    provider() = std::move(p);
}

BaseSettings SettingsSeam::current()
{
    return provider() ? provider()() : BaseSettings{};
}

SettingsNotifier *SettingsSeam::notifier()
{
    // Created on first use and never deleted.
    static SettingsNotifier *n = new SettingsNotifier;
    return n;
}
