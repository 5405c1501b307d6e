#pragma once
#include <QString>

// No analytics service is reachable from here: this layer takes the keys and
// records nothing.
class UsageAnalytics
{
public:
    static void init(const QString &key1, const QString &key2, const QString &channel, const QString &extra);
    static void setPageCollectionEnabled(bool enabled);
    static bool initialised();
    static bool pageCollectionEnabled();
};
