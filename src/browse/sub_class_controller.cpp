/*
 * Loads the filter rows and sub-categories of one category and builds the registry tags under
 * which this page's filtered lists are kept. getData bumps a generation counter so that only the
 * newest answer is applied. Each applied answer takes a fresh serial shared across all instances,
 * and every tag embeds it, so lists built for an older answer sit under different tags. onClose
 * removes the FilterClassListController entries under the current answer's filter tag and
 * sub-category tags before the base class closes.
 */
#include "browse/sub_class_controller.h"

#include "browse/browse_records.h"
#include "browse/filter_class_list_controller.h"
#include "catalogue/api.h"

#include <atomic>

// Starts at 1, so a serial of 0 means no answer has been applied yet.
static std::atomic<quint64> nextListSerial{1};

SubClassController::SubClassController(VideoClassModel classModel, std::optional<VideoHostSourceRealm> source)
    : m_classModel(std::move(classModel))
    , m_source(std::move(source))
{
}

void SubClassController::onInit()
{
    FGetxController::onInit();
    // A retry runs getData again, which starts a new generation.
    connect(this, &FGetxController::retryRequested, this, &SubClassController::getData);
    getData();
}

void SubClassController::onClose()
{
    auto *registry = ControllerRegistry::instance();
    const QString type = QString::fromLatin1(FilterClassListController::staticMetaObject.className());
    registry->remove(type, filterTag());
    // The loop uses the current m_subclassList, so it covers exactly the indices subclassTag
    // produced for this answer.
    for (int i = 0; i < m_subclassList.size(); ++i)
        registry->remove(type, subclassTag(i));
    FGetxController::onClose();
}

QString SubClassController::filterTag() const
{
    return QStringLiteral("filters:%1:%2").arg(m_classModel.typeId).arg(m_listSerial);
}

QString SubClassController::subclassTag(int index) const
{
    // An out-of-range index gives an empty id. Example: typeId "7", sub id "12", index 0, serial 3
    // gives "sub:7:12:0:3".
    const QString id = index >= 0 && index < m_subclassList.size() ? m_subclassList[index].typeId : QString();
    return QStringLiteral("sub:%1:%2:%3:%4").arg(m_classModel.typeId, id).arg(index).arg(m_listSerial);
}

void SubClassController::getData()
{
    // The callback compares its captured value with m_generation and ignores answers to superseded
    // calls.
    const quint64 generation = ++m_generation;
    // Without a fixed source, the source BrowseRecords reports at request time is used.
    const VideoHostSourceRealm source = m_source ? *m_source : BrowseRecords::currentSource();
    API::getSubclassList(m_classModel, source, this, [this, generation](std::optional<BigDataModel> answer) {
        if (generation != m_generation)
            return;
        if (!answer) {
            changeNull();
            return;
        }
        m_filterList.clear();
        for (const auto &f : answer->filter) {
            if (!f.list.isEmpty())
                m_filterList.append(f);
        }
        m_subclassList = answer->classList.value_or(QList<VideoClassModel>{});
        // A new serial gives every tag a new value, so lists filed under the previous answer are
        // not reused.
        m_listSerial = nextListSerial++;
        setLoadState(m_filterList.isEmpty() && m_subclassList.isEmpty() ? LoadStateEnum::empty : LoadStateEnum::success);
        Q_EMIT dataChanged();
    });
}

QVariantList SubClassController::filterListValue() const
{
    QVariantList out;
    for (const auto &f : m_filterList)
        out.append(BrowseRecords::filterToMap(f));
    return out;
}

QVariantList SubClassController::subclassListValue() const
{
    QVariantList out;
    for (const auto &c : m_subclassList)
        out.append(BrowseRecords::classToMap(c));
    return out;
}

QVariantMap SubClassController::classModelValue() const
{
    return BrowseRecords::classToMap(m_classModel);
}
