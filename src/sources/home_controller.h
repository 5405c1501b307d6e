#pragma once
#include "base/f_getx_controller.h"
#include "storage/video_host_source.h"

#include <QList>
#include <QObject>
#include <QVariantList>

// Owner of the registered video sources for the whole run and their only
// writer: every change goes to the in-memory list and to the source store.
class HomeController : public FGetxController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("comes from the controller registry")
    Q_PROPERTY(QVariantList sourceList READ sourceListValue NOTIFY sourceListChanged)
    Q_PROPERTY(QVariantList displaySources READ displaySourcesValue NOTIFY displaySourcesChanged)
    Q_PROPERTY(bool showLocked READ showLocked NOTIFY showLockedChanged)
public:
    explicit HomeController(QObject *parent = nullptr);

    // Gets or creates the registered controller.
    static HomeController *instance();
    // Lets QML get it through Controllers.get("HomeController").
    static void registerFactory();

    void onInit() override;
    void onClose() override;

    const QList<VideoHostSourceRealm> &sourceList() const { return m_sourceList; }
    bool showLocked() const { return m_showLocked; }
    // The sources that pickers and the search show: those whose lock equals showLocked.
    static const QList<VideoHostSourceRealm> &displaySourcesList();

    void readVideoSources();
    Q_INVOKABLE void toggleDisplaySource();
    // Writes an edited source (found by its address); false when no source has it.
    bool changeSourceData(const VideoHostSourceRealm &source);
    // Refused (false, with a message) when a source with the same address exists.
    bool addSource(VideoHostSourceRealm source, bool insertFirst = false);
    // Adds those whose address is new; answers how many were added.
    int addListSource(const QList<VideoHostSourceRealm> &list);
    void moveSource(int to, int from);
    void deleteSource(const VideoHostSourceRealm &source);
    bool containsAddress(const QString &api) const;
    // Readers of the key-value boxes by type name.
    static void hiveRegisterAdapter();

    Q_INVOKABLE void moveSourceAt(int to, int from) { moveSource(to, from); }
    Q_INVOKABLE void deleteSourceAt(int position);

Q_SIGNALS:
    void sourceListChanged();
    void displaySourcesChanged();
    void showLockedChanged();

private:
    void _updateDisplaySources();
    void setSourceList(QList<VideoHostSourceRealm> list);
    void renumber();
    QVariantList sourceListValue() const;
    QVariantList displaySourcesValue() const;

    QList<VideoHostSourceRealm> m_sourceList;
    bool m_showLocked = false;
};
