#pragma once
#include "catalogue/catalogue_records.h"
#include "storage/video_host_source.h"

#include <QLoggingCategory>
#include <QVariant>
#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcBrowse)

// Conversions of the catalogue records at the QML boundary of the category screens.
namespace BrowseRecords {
QVariantMap classToMap(const VideoClassModel &c);
VideoClassModel classFromMap(const QVariantMap &m);
QVariantMap labelToMap(const FilterLabel &l);
FilterLabel labelFromMap(const QVariantMap &m);
QVariantMap filterToMap(const FilterTitle &f);
FilterTitle filterFromMap(const QVariantMap &m);
// A video for the cards, with `host` set to the given source.
QVariantMap videoToMap(const VideoDetailModel &v, const VideoHostSourceRealm &host);
// A source handed over from QML (the gadget, or nothing).
std::optional<VideoHostSourceRealm> sourceFrom(const QVariant &v);
// The settings' current source (a copy).
VideoHostSourceRealm currentSource();
// Writes an edited current source back: the source list and the settings.
void changeSourceData(const VideoHostSourceRealm &source);
} // namespace BrowseRecords
