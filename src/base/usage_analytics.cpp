/*
 * Keeps two process-wide flags: init marks the layer initialised and ignores every argument, and
 * the page-collection switch is only stored and read back.
 */
#include "base/usage_analytics.h"

namespace {
bool g_initialised = false;
bool g_pages = false;
} // namespace

void UsageAnalytics::init(const QString &, const QString &, const QString &, const QString &)
{
    g_initialised = true;
}

void UsageAnalytics::setPageCollectionEnabled(bool enabled)
{
    g_pages = enabled;
}

bool UsageAnalytics::initialised()
{
    return g_initialised;
}

bool UsageAnalytics::pageCollectionEnabled()
{
    return g_pages;
}
