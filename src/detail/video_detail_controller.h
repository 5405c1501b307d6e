/*
 * Declares the controller behind a video detail page and the value types it passes around.
 * SingleVideoModel is one episode of one play line, PlayLines groups lines under a serial id that
 * cached play URLs are tied to, and MatchVideoModel pairs another source with its lines and
 * detail. VideoDetailController loads a detail through getData, builds lines from it, resolves and
 * plays episodes, and keeps favorites, skip sections and matches on other sources, all exposed to
 * QML through properties. VideoDetailPages is the QML singleton a page calls to get its
 * controller.
 */
#pragma once
#include "base/f_getx_controller.h"
#include "catalogue/catalogue_records.h"
#include "player/media_kit_player_adapter.h"
#include "player/play_url_model.h"
#include "player/player_config.h"
#include "storage/video_host_source.h"
#include <QList>
#include <QLoggingCategory>
#include <QPointer>
#include <QVariantList>
#include <functional>
#include <optional>

// Declares the logging category only; Qt needs exactly one matching definition in a source file.
Q_DECLARE_LOGGING_CATEGORY(vornaDetail)


// One episode of one line.
struct SingleVideoModel
{
    QString vodName;
    QString episodeName;
    QString url; // "Quark" for cloud items
    QString m3u8Url;
    QString mp4Url;
    std::optional<QVariantMap> quarkItem;
    QVariantMap headers;

    QString webPlayUrl() const { return m_webPlayUrl; }
    // The field is private, so every change goes through this setter, and whatever the setter
    // enforces holds for each read of webPlayUrl.
    void setWebPlayUrl(const QString &value);
    QVariantMap toVariant() const;

private:
    QString m_webPlayUrl;
};

// The lines of a detail with a serial id: play URLs are cached per id, so a
// list used before (switching back to a source) finds its URLs again.
struct PlayLines
{
    // Zero on a default-constructed value; make hands out the serial ids, so build lists through
    // it whenever their URLs must be cached apart.
    quint64 id = 0;
    QList<QList<SingleVideoModel>> lines;
    static PlayLines make(QList<QList<SingleVideoModel>> lines);
};

// The same video on another source.
struct MatchVideoModel
{
    VideoHostSourceRealm source;
    PlayLines playLists;
    QString updateText;
    VideoDetailModel videoModel;
};

// Several properties share one notify signal, so QML re-reads all of them whenever that signal
// fires; hasCast is CONSTANT and is read only once.
class VideoDetailController : public FGetxController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("comes from VideoDetailController.forPage")
    Q_PROPERTY(QVariantMap detail READ detailValue NOTIFY detailModelChanged)
    Q_PROPERTY(QVariantList playLists READ playListsValue NOTIFY playListsChanged)
    Q_PROPERTY(QStringList lineNames READ lineNames NOTIFY playListsChanged)
    Q_PROPERTY(int episodeIndex READ episodeIndex WRITE setEpisodeIndex NOTIFY episodeIndexChanged)
    Q_PROPERTY(int lineIndex READ lineIndex WRITE setLineIndex NOTIFY lineIndexChanged)
    Q_PROPERTY(bool isReversed READ isReversed WRITE setIsReversed NOTIFY isReversedChanged)
    Q_PROPERTY(bool isFavorite READ isFavorite NOTIFY isFavoriteChanged)
    Q_PROPERTY(bool isPlayerShown READ isPlayerShown NOTIFY isPlayerShownChanged)
    Q_PROPERTY(QString currentSourceName READ currentSourceName NOTIFY currentSourceChanged)
    Q_PROPERTY(QString currentEpisodeName READ currentEpisodeName NOTIFY currentEpisodeNameChanged)
    Q_PROPERTY(QVariantList matchList READ matchListValue NOTIFY matchListChanged)
    Q_PROPERTY(int highlightedMatch READ highlightedMatch NOTIFY highlightChanged)
    Q_PROPERTY(QVariantList timeSections READ timeSectionsValue NOTIFY timeSectionsChanged)
    Q_PROPERTY(bool isAddTimeSection READ isAddTimeSection WRITE setIsAddTimeSection NOTIFY editorChanged)
    Q_PROPERTY(bool isEditStartTime READ isEditStartTime WRITE setIsEditStartTime NOTIFY editorChanged)
    Q_PROPERTY(int addStartTime READ addStartTime WRITE setAddStartTime NOTIFY editorChanged)
    Q_PROPERTY(int addEndTime READ addEndTime WRITE setAddEndTime NOTIFY editorChanged)
    Q_PROPERTY(QObject *playerAdapter READ playerAdapterObject NOTIFY playerAdapterChanged)
    Q_PROPERTY(bool hasCast READ hasCast CONSTANT)
public:
    using PlayUrlDone = std::function<void(std::optional<PlayUrlModel>)>;
    static constexpr int kOutroMarker = 99999999;
    // how long a script or cloud lookup may take before its progress overlay ends
    static int lookupTimeoutMs();
    // Static, so the timeout is shared by every controller, not set per page.
    static void setLookupTimeoutMs(int ms);

    // Keeps the source, the list item and the video id it is given; onInit and onClose then run
    // through the FGetxController lifecycle.
    VideoDetailController(const VideoHostSourceRealm &source, const VideoDetailModel &listItem, const QString &vodId,
                          QObject *parent = nullptr);
    ~VideoDetailController() override;

    // Gets or creates the controller of a page: the tag is the video id followed by
    // the page's serial, so two pages on equal items get two controllers.
    static VideoDetailController *forItem(const VideoDetailModel &item, quint64 pageSerial);

    void onInit() override;
    void onClose() override;

    // --- pure parts ---
    static QString formatEpisodeTitle(const QString &name);
    // Static and free of controller state. The outer list holds lines and the inner list holds
    // episodes, matching the line-then-episode order of safeGetSingleVideo.
    static QList<QList<SingleVideoModel>> parserVideoPlaySource(const VideoHostSourceRealm &source,
                                                                const std::optional<VideoDetailModel> &detail);
    // The key depends on isSeries, so the same name and episode can map to different stored
    // entries for a series and a single film.
    static QString progressKey(const QString &name, const QString &episodeName, bool isSeries);
    static bool seriesFrom(const VideoDetailModel &detail, const QString &firstEpisodeTitle);
    static QString matchSearchWord(const QString &name);
    // Takes the episode counts as plain ints, so the caller supplies them from the page's first
    // line and the result's first line.
    static int matchScore(const VideoDetailModel &page, const VideoDetailModel &result, bool sameName,
                          int firstLineEpisodeCount, int resultFirstLineLength);
    // The refusal text for a new section, or empty when it may be added.
    static QString sectionRefusal(const QList<QList<int>> &sections, int start, int end);
    // Same convention as sectionRefusal: a refusal text, or empty when the outro may be set.
    static QString outroRefusal(const QList<QList<int>> &sections);
    // http and https only: what may go to the system opener or an outside player
    static bool isOpenableUrl(const QString &url);

    // --- state ---
    const std::optional<VideoDetailModel> &detailModel() const { return m_detail; }
    const PlayLines &lines() const { return m_lines; }
    const QList<MatchVideoModel> &matchList() const { return m_matchList; }
    const VideoHostSourceRealm &currentSource() const { return m_currentSource; }
    const VideoHostSourceRealm &source() const { return m_source; }
    std::optional<SingleVideoModel> currentEpisode() const { return m_currentEpisode; }
    QString currentEpisodeTitle() const { return m_currentEpisodeTitle; }
    bool isSeries() const { return m_isSeries; }
    int firstLineEpisodeCount() const { return m_firstLineEpisodeCount; }
    int episodeIndex() const { return m_episodeIndex; }
    void setEpisodeIndex(int v);
    int lineIndex() const { return m_lineIndex; }
    void setLineIndex(int v);
    bool isReversed() const { return m_isReversed; }
    void setIsReversed(bool v);
    bool isFavorite() const { return m_isFavorite; }
    bool isPlayerShown() const { return m_isPlayerShown; }
    QString currentSourceName() const { return m_currentSource.name; }
    QString currentEpisodeName() const;
    const QList<QList<int>> &timeSections() const { return m_timeSections; }
    void setTimeSections(QList<QList<int>> sections);
    bool isAddTimeSection() const { return m_isAddTimeSection; }
    void setIsAddTimeSection(bool v);
    bool isEditStartTime() const { return m_isEditStartTime; }
    void setIsEditStartTime(bool v);
    int addStartTime() const { return m_addStartTime; }
    void setAddStartTime(int seconds);
    int addEndTime() const { return m_addEndTime; }
    void setAddEndTime(int seconds);
    // The adapter is held by QPointer, so this returns null once the adapter object is destroyed;
    // callers must check it.
    MediaKitPlayerAdapter *playerAdapter() const { return m_adapter.data(); }
    void setPlayerAdapter(MediaKitPlayerAdapter *adapter);
    // Reports how many resolved play URLs m_playUrlCache holds.
    int playUrlCacheSize() const { return int(m_playUrlCache.size()); }
    bool hasCast() const;

    QList<SingleVideoModel> safeGetOneSourceList(int line) const;
    // Takes line first and episode second, the reverse of getPlayUrl and playVideo, which take
    // episode first.
    std::optional<SingleVideoModel> safeGetSingleVideo(int line, int episode) const;
    // Returns an index into the given line, or nullopt when no episode of the line matches the
    // title.
    static std::optional<int> matchingPlayIndex(const QString &title, const QList<SingleVideoModel> &line);

    // --- actions ---
    Q_INVOKABLE void getData();
    // Asynchronous: the result arrives through done, and an empty optional reaches the callback
    // instead of a model. The arguments are episode first, then line.
    void getPlayUrl(int episode, int line, PlayUrlDone done);
    // done defaults to an empty function, so callers that don't need completion can omit it.
    void playVideo(int episode, int line, std::function<void()> done = {});
    // QML entry point that wraps playVideo without a completion callback.
    Q_INVOKABLE void play(int episode, int line) { playVideo(episode, line); }
    Q_INVOKABLE void playNext();
    Q_INVOKABLE void playPre();
    void saveOrReadPlayIndex(bool save);
    Q_INVOKABLE void favoriteClick();
    Q_INVOKABLE void openElsewhere(int choice);
    Q_INVOKABLE void castClick();
    // The page hands its player configuration; the adapter is made on its video controller.
    Q_INVOKABLE void attachPlayer(PlayerConfig *config);
    Q_INVOKABLE void releasePlayer();
    Q_INVOKABLE void playOrFullScreen(bool fullScreen);

    // skip-section editor; the refusal text, or empty when it was added
    Q_INVOKABLE QString addTimeSection(bool isEndTime, int endDurationSeconds);
    Q_INVOKABLE void removeTimeSection(int start, int end);

    // episode sheet
    Q_INVOKABLE int displayedPosition(int position, int lineLength) const;
    // Takes line first and episode second, like the other episode-sheet calls, unlike play.
    Q_INVOKABLE void episodeTapped(int line, int episode, bool downloadMode);
    Q_INVOKABLE QString downloadMark(int line, int episode, bool downloadMode) const;
    Q_INVOKABLE void openDownloads();

    // same video on other sources
    void requestAllSourceData();
    void matchVideoModel(const VideoDetailModel &result, bool sameName, const VideoHostSourceRealm &source);
    Q_INVOKABLE void changeDetailModel(int position);
    int highlightedMatch() const;

    // cloud lines are added when the detail has a share link and a client is set
    void buildLines(const VideoHostSourceRealm &source, const VideoDetailModel &detail, QObject *context,
                    std::function<void(QList<QList<SingleVideoModel>>, QStringList playFrom)> done);

Q_SIGNALS:
    void detailModelChanged();
    // Drives both the playLists and the lineNames properties.
    void playListsChanged();
    void episodeIndexChanged();
    void lineIndexChanged();
    void isReversedChanged();
    void isFavoriteChanged();
    void isPlayerShownChanged();
    void currentSourceChanged();
    void currentEpisodeNameChanged();
    void matchListChanged();
    void highlightChanged();
    void timeSectionsChanged();
    // Shared notify signal for isAddTimeSection, isEditStartTime, addStartTime and addEndTime, so
    // a change to any one of them refreshes all four in QML.
    void editorChanged();
    void playerAdapterChanged();
    // every getData that finished (success or error)
    void dataLoaded();

private:
    QVariantMap detailValue() const;
    QVariantList playListsValue() const;
    QStringList lineNames() const;
    QVariantList matchListValue() const;
    QVariantList timeSectionsValue() const;
    QObject *playerAdapterObject() const;
    // Property changes go through these private setters so the matching notify signals can be
    // emitted with the change.
    void setPlayLines(PlayLines lines);
    void setPlayerShown(bool v);
    void saveSections();
    void finishLoading(const VideoDetailModel &detail, QList<QList<SingleVideoModel>> lines);
    QString updateTextOf(const PlayLines &lines) const;

    // Separate counters for detail loads and lookups, each kept apart from the other.
    quint64 m_loadSerial = 0;
    quint64 m_lookupSerial = 0;
    VideoHostSourceRealm m_source;
    VideoDetailModel m_listModel;
    QString m_vodId;
    // Guarded pointer: it clears itself when the adapter is destroyed, so the controller never
    // holds a dangling adapter.
    QPointer<MediaKitPlayerAdapter> m_adapter;
    std::optional<VideoDetailModel> m_detail;
    std::optional<SingleVideoModel> m_currentEpisode;
    int m_firstLineEpisodeCount = 0;
    QString m_currentEpisodeTitle;
    QList<MatchVideoModel> m_matchList;
    // Can differ from m_source, the source the page opened with; currentSourceName reads from this
    // one.
    VideoHostSourceRealm m_currentSource;
    int m_episodeIndex = 0;
    int m_lineIndex = 0;
    PlayLines m_lines;
    bool m_isReversed = false;
    bool m_isFavorite = false;
    bool m_isPlayerShown = false;
    // Starts as true before any detail is loaded.
    bool m_isSeries = true;
    QList<QList<int>> m_timeSections;
    bool m_listening = false;
    bool m_closing = false;
    bool m_isAddTimeSection = false;
    // The editor starts on the start time, not the end time.
    bool m_isEditStartTime = true;
    int m_addStartTime = 0;
    int m_addEndTime = 0;
    // Keyed by string; its size is reported through playUrlCacheSize.
    QHash<QString, PlayUrlModel> m_playUrlCache;
};

// QML entry: the page asks for its controller with its list item.
class VideoDetailPages : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    // Factory QML calls to make the singleton; the constructor is private, so this is the only way
    // to create one.
    static VideoDetailPages *create(QQmlEngine *, QJSEngine *);
    // Takes the list item as a QVariantMap from QML and returns the page's controller.
    Q_INVOKABLE VideoDetailController *controllerFor(const QVariantMap &video);
    Q_INVOKABLE QString shortTime(int seconds) const;
    // Takes and returns QVariantLists, so QML can pass section lists in and read the sorted result
    // back directly.
    Q_INVOKABLE QVariantList sortedSections(const QVariantList &sections) const;

private:
    VideoDetailPages() = default;
};
