#pragma once
#include "base/f_getx_controller.h"
#include "base/json.h"
#include "sources/source_import_list.h"
#include "storage/video_host_source.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <functional>

class HomeController;

// Source management: imports of source lists with a test state per entry,
// subscriptions, and the selection and modes of the management page.
class VideoSourcesController : public FGetxController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("controllers come from the registry")
    Q_PROPERTY(QVariantList parsedSources READ parsedSources NOTIFY parsedSourcesChanged)
    Q_PROPERTY(int addCount READ addCount NOTIFY parsedSourcesChanged)
    Q_PROPERTY(int successCount READ successCount NOTIFY parsedSourcesChanged)
    Q_PROPERTY(int errorCount READ errorCount NOTIFY parsedSourcesChanged)
    Q_PROPERTY(int repeatCount READ repeatCount NOTIFY parsedSourcesChanged)
    Q_PROPERTY(bool passFinished READ passFinished NOTIFY parsedSourcesChanged)
    Q_PROPERTY(QString importUrl READ importUrl NOTIFY parsedSourcesChanged)
    Q_PROPERTY(bool importLock READ importLock WRITE setImportLock NOTIFY importSwitchesChanged)
    Q_PROPERTY(bool importNoHistory READ importNoHistory WRITE setImportNoHistory NOTIFY importSwitchesChanged)
    Q_PROPERTY(QVariantList subscribeSources READ subscribeSources NOTIFY subscribeSourcesChanged)
    Q_PROPERTY(int managerState READ managerState WRITE setManagerState NOTIFY managerChanged)
    Q_PROPERTY(int lockState READ lockState NOTIFY managerChanged)
    Q_PROPERTY(int historyState READ historyState NOTIFY managerChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY managerChanged)
    Q_PROPERTY(bool allSelected READ allSelected NOTIFY managerChanged)
    Q_PROPERTY(bool cellRefresh READ cellRefresh NOTIFY managerChanged)
    // The installed sources as rows of the management page.
    Q_PROPERTY(QVariantList sourceRows READ sourceRows NOTIFY managerChanged)
public:
    using Entry = SourceImportList<VideoHostSourceRealm>::Entry;
    static constexpr int testTimeoutMs = 3000;
    static constexpr auto sheetUrl = "qrc:/qt/qml/Vorna/Sources/AddVideoSourcesListView.qml";
    static constexpr auto editorUrl = "qrc:/qt/qml/Vorna/Sources/VideoHostEditView.qml";

    VideoSourcesController();
    void onInit() override;
    void onClose() override;

    HomeController *homeController() const;
    // The deep link's import: the registered controller (made when none) fetches the list.
    static void importFromLink(const QString &url);

    // Import from a list address (deep link, subscription, dialog, single-source form).
    Q_INVOKABLE void addGroupSources(const QString &url);
    // A source-list document (decoded JSON or its text); `url` records the subscription on confirmation.
    void praserList(const Json &data, const QString &url = {});
    Q_INVOKABLE void importText(const QString &text) { praserList(Json(text.toStdString())); }
    // The file picker's choice.
    Q_INVOKABLE void importFile(const QUrl &file);
    void compareData();
    Q_INVOKABLE void checkAllAddSource();
    Q_INVOKABLE void toggleEntry(int index);
    Q_INVOKABLE void addSouresChangeAllState();
    // Installs the chosen entries; `done` runs when they are stored.
    void addSources(std::function<void()> done = {});
    // The sheet's "添加": progress, install, notice, closes the sheet.
    Q_INVOKABLE void confirmAdd();

    Q_INVOKABLE void addOrUpdateSubscribeSource(const QString &url);
    Q_INVOKABLE void deleteSubscribeSource(const QString &url);

    Q_INVOKABLE void checkExistingSources();
    Q_INVOKABLE void changeLock(bool lock);
    Q_INVOKABLE void changeHistory(bool on);
    // The manage buttons of the page, with their states and password check.
    Q_INVOKABLE void lockButton();
    Q_INVOKABLE void historyButton();
    Q_INVOKABLE void checkButton();
    Q_INVOKABLE void deleteButton();
    Q_INVOKABLE void selectAll();
    Q_INVOKABLE void itemClick(int position);
    Q_INVOKABLE void moveToTop(int position);
    Q_INVOKABLE void moveRow(int from, int dropPosition);

    // The selected sources as a JSON array of export forms.
    QString exportText() const;
    // The save dialog's choice; false (with a toast) when the file cannot be written.
    Q_INVOKABLE bool exportSources(const QUrl &file);
    Q_INVOKABLE void deleteSources();

    QVariantList parsedSources() const;
    const QList<Entry> &entries() const { return m_list.entries(); }
    int addCount() const { return m_list.addCount(); }
    int successCount() const { return m_list.successCount(); }
    int errorCount() const { return m_list.errorCount(); }
    int repeatCount() const { return m_list.repeatCount(); }
    bool passFinished() const { return m_list.passFinished(); }
    QString importUrl() const { return m_importUrl; }
    bool importLock() const { return m_importLock; }
    void setImportLock(bool v);
    bool importNoHistory() const { return m_importNoHistory; }
    void setImportNoHistory(bool v);
    QVariantList subscribeSources() const;
    QStringList subscriptionUrls() const;
    int managerState() const { return m_managerState; }
    void setManagerState(int state);
    int lockState() const { return m_lockState; }
    int historyState() const { return m_historyState; }
    int selectedCount() const { return int(m_selected.size()); }
    bool allSelected() const;
    bool cellRefresh() const { return m_cellRefresh; }
    QVariantList sourceRows() const;
    const QStringList &selectedApis() const { return m_selected; }
    void setSelectedApis(const QStringList &apis);

Q_SIGNALS:
    void parsedSourcesChanged();
    void importSwitchesChanged();
    void subscribeSourcesChanged();
    void managerChanged();
    // The import sheet should open (a list was parsed) or close (installed).
    void importSheetRequested();
    void importSheetClosed();
    void checkFinished(int all, int success, int error);

private:
    void startTest(const VideoHostSourceRealm &source, quint64 generation);
    void _checkExistingSourcesFinsh(int all, int success, int error);
    QList<VideoHostSourceRealm> installed() const;
    QStringList installedApis() const;
    QList<VideoHostSourceRealm> selectedSources() const;
    bool isHidden(const VideoHostSourceRealm &source) const;
    void openSheet();
    void loadSubscriptions();

    SourceImportList<VideoHostSourceRealm> m_list;
    QString m_importUrl;
    QString m_pendingSubscription;
    bool m_importLock = false;
    bool m_importNoHistory = false;
    struct Subscription
    {
        QString url;
        QString lastUpdateTime;
    };
    QList<Subscription> m_subscriptions;
    int m_managerState = VideoSourceManagerState::none;
    QStringList m_selected; // installed addresses, in the order of selection
    int m_lockState = 0;
    int m_historyState = 0;
    bool m_cellRefresh = true;
    QString m_sheetTag;
    int m_checkAll = 0, m_checkSuccess = 0, m_checkError = 0;
};
