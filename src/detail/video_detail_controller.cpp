/*
 * Drives one video's detail page. It loads the detail record from the source and turns its
 * play-URL text into lines of episodes, adding cloud-drive lines when a share link and the hooks
 * exist. It then restores the saved line and episode, and searches other sources for the same
 * video to offer as alternatives. Playing goes through getPlayUrl, which caches resolved addresses
 * per line set and, for script sources, waits on a script or cloud lookup ended by an answer or a
 * timeout. Asynchronous answers are checked against m_loadSerial, so a reload or a close discards
 * older results. Skip sections and the play index live in stores keyed by the video name. Features
 * outside the page come through DetailServices, and an empty hook makes its action do nothing.
 */
#include "detail/video_detail_controller.h"
#include "base/config.h"
#include "catalogue/api.h"
#include "base/controller_registry.h"
#include "base/navigation.h"
#include "base/toast.h"
#include "base/tools.h"
#include "detail/detail_services.h"
#include "player/media_kit_player_adapter.h"
#include "player/player_config.h"
#include "script/web_api_controller.h"
#include "sources/home_controller.h"
#include "storage/play_index.h"
#include "storage/skip_time_section.h"
#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <memory>

Q_LOGGING_CATEGORY(vornaDetail, "vorna.detail")

namespace {
QString trText(const char *text)
{
    return QCoreApplication::translate("VideoDetailController", text);
}

// Shared by every controller; each lookup timer reads it when started, so setLookupTimeoutMs
// affects only lookups started afterwards.
int g_lookupTimeoutMs = 30000;

QString nameOf(const std::optional<VideoDetailModel> &d)
{
    return d && d->vodName ? *d->vodName : QString();
}

bool emptyText(const std::optional<QString> &s)
{
    return !s || s->isEmpty();
}

QStringList sortedDirectors(const QString &text)
{
    // Comparing sorted lists makes director order irrelevant: "B,A" equals "A,B", though a space
    // after a comma still makes a difference.
    QStringList parts = text.split(QLatin1Char(','));
    parts.sort();
    return parts;
}
} // namespace

// --- SingleVideoModel ----------------------------------------------------------

void SingleVideoModel::setWebPlayUrl(const QString &value)
{
    m_webPlayUrl = value;
    const QString lower = value.toLower();
    // The later of the two substrings decides the field, ignoring case: an address ending
    // "a.m3u8?x=.mp4" goes to mp4Url because mp4 appears last, and an address containing neither
    // goes to m3u8Url.
    const qsizetype m3u8 = lower.lastIndexOf(QLatin1String("m3u8"));
    const qsizetype mp4 = lower.lastIndexOf(QLatin1String("mp4"));
    if (m3u8 >= 0 && mp4 >= 0) {
        if (mp4 > m3u8)
            mp4Url = value;
        else
            m3u8Url = value;
    } else if (mp4 >= 0) {
        mp4Url = value;
    } else {
        m3u8Url = value;
    }
}

QVariantMap SingleVideoModel::toVariant() const
{
    // isCloud is true only for episodes built from a cloud-drive file in buildLines.
    return {{QStringLiteral("vodName"), vodName},       {QStringLiteral("episodeName"), episodeName},
            {QStringLiteral("url"), url},               {QStringLiteral("m3u8Url"), m3u8Url},
            {QStringLiteral("mp4Url"), mp4Url},         {QStringLiteral("isCloud"), quarkItem.has_value()}};
}

PlayLines PlayLines::make(QList<QList<SingleVideoModel>> lines)
{
    // Each line set gets a fresh id starting at 1, so play-URL cache keys from an older set never
    // match a newer one.
    static quint64 next = 0;
    return PlayLines{++next, std::move(lines)};
}

int VideoDetailController::lookupTimeoutMs()
{
    return g_lookupTimeoutMs;
}

void VideoDetailController::setLookupTimeoutMs(int ms)
{
    g_lookupTimeoutMs = ms;
}

// --- construction --------------------------------------------------------------

VideoDetailController::VideoDetailController(const VideoHostSourceRealm &source, const VideoDetailModel &listItem,
                                             const QString &vodId, QObject *parent)
    : FGetxController(parent), m_source(source), m_listModel(listItem), m_vodId(vodId),
      m_currentSource(VideoHostSource::defaulList().constFirst())
{
    // A retry from the base controller reloads the detail.
    connect(this, &FGetxController::retryRequested, this, &VideoDetailController::getData);
}

VideoDetailController::~VideoDetailController()
{
    // releasePlayer returns early when no adapter is left, so this acts only if onClose did not
    // already release it.
    releasePlayer();
}

VideoDetailController *VideoDetailController::forItem(const VideoDetailModel &item, quint64 pageSerial)
{
    // Adding the page serial to the id gives each opened page its own tag.
    const QString tag = item.vodId + QString::number(pageSerial);
    return getOrPutController<VideoDetailController>(
        [&] { return new VideoDetailController(item.host, item, item.vodId); }, tag);
}

void VideoDetailController::onInit()
{
    FGetxController::onInit();
    // Replaces the default-list placeholder from the constructor with the page's own source before
    // loading.
    m_currentSource = m_source;
    Q_EMIT currentSourceChanged();
    // m_listening gates saveSections, so skip sections are not written before init or after close.
    m_listening = true;
    getData();
}

void VideoDetailController::onClose()
{
    m_listening = false;
    m_closing = true;
    // Bumping m_loadSerial makes pending load and match-timer callbacks see a stale serial and
    // return; m_closing stops pending play-URL answers.
    ++m_loadSerial;
    ++m_lookupSerial;
    releasePlayer();
    FGetxController::onClose();
}

// --- pure parts ----------------------------------------------------------------

QString VideoDetailController::formatEpisodeTitle(const QString &name)
{
    QString t = name.trimmed();
    if (t.contains(QStringLiteral("立即播放"))) {
        for (const char *w : {"立即播放", "（", "）", "(", ")"})
            t.remove(QString::fromUtf8(w));
    }
    t.remove(QLatin1Char(' '));
    t.remove(QChar(0x00A0));
    // Leading zeros of the first digit run are dropped, keeping at least one digit: "ep007"
    // becomes "ep7" and "000" becomes "0".
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    const QRegularExpressionMatch m = digits.match(t);
    if (m.hasMatch()) {
        QString value = m.captured(0);
        while (value.size() > 1 && value.front() == QLatin1Char('0'))
            value.remove(0, 1);
        t.replace(m.capturedStart(0), m.capturedLength(0), value);
    }
    static const QRegularExpression season(QStringLiteral("S(\\d{1,2})E(\\d{1,2})"));
    const QRegularExpressionMatch s = season.match(t);
    // When an SxxEyy code is present the title shrinks to just that code, dropping any text around
    // it.
    if (s.hasMatch())
        t = s.captured(0);
    static const QRegularExpression onlyDigits(QStringLiteral("^\\d+$"));
    // A title made only of digits and shorter than ten characters fills the translated episode
    // template, e.g. "05" becomes "5" and then fills @title; ten or more digits are returned
    // unchanged.
    if (onlyDigits.match(t).hasMatch() && t.size() < 10)
        return trText("第@title集").replace(QLatin1String("@title"), t);
    return t;
}

QList<QList<SingleVideoModel>> VideoDetailController::parserVideoPlaySource(const VideoHostSourceRealm &source,
                                                                           const std::optional<VideoDetailModel> &detail)
{
    QList<QList<SingleVideoModel>> lines;
    if (!detail || emptyText(detail->vodPlayUrl))
        return lines;
    const QString name = nameOf(detail);
    // Lines are split on $$$, episodes on #, and each episode is name$url; a piece without exactly
    // one $ is dropped. Example: "A$u1#B$u2$$$C$u3" gives two lines, [A, B] and [C].
    for (const QString &part : detail->vodPlayUrl->split(QLatin1String("$$$"))) {
        // Non-script sources keep only lines that mention m3u8; script sources keep every line.
        if (!part.contains(QLatin1String("m3u8")) && !source.isScript())
            continue;
        QList<SingleVideoModel> line;
        for (const QString &piece : part.split(QLatin1Char('#'))) {
            const QStringList pair = piece.split(QLatin1Char('$'));
            if (pair.size() != 2)
                continue;
            SingleVideoModel e;
            e.vodName = name;
            e.episodeName = formatEpisodeTitle(pair.at(0));
            e.url = pair.at(1);
            e.m3u8Url = e.url;
            line.append(e);
        }
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}

QString VideoDetailController::progressKey(const QString &name, const QString &episodeName, bool isSeries)
{
    // Films share one progress entry per name; series key progress by name plus episode name.
    return isSeries ? name + episodeName : name;
}

bool VideoDetailController::seriesFrom(const VideoDetailModel &detail, const QString &t)
{
    // Returns false, meaning no distinct episodes, when the type is a fixed film type or ends in a
    // given character, when the first episode title contains the video name, or when it contains
    // any Config::matchJuJiList word.
    const QString type = detail.typeName.value_or(QString());
    if (type == QStringLiteral("电影") || type.endsWith(QStringLiteral("片")))
        return false;
    const QString name = detail.vodName.value_or(QString());
    if (!name.isEmpty() && t.contains(name))
        return false;
    for (const QString &w : Config::matchJuJiList)
        if (t.contains(w))
            return false;
    return true;
}

QString VideoDetailController::matchSearchWord(const QString &name)
{
    QString w = name;
    // Only the first matching contains-word and the first matching end-word are removed, and
    // QString::remove drops every occurrence of that word, not just a trailing one.
    for (const QString &c : Config::matchSearchContainsList)
        if (w.contains(c)) {
            w.remove(c);
            break;
        }
    for (const QString &e : Config::matchSearchEndList)
        if (w.endsWith(e)) {
            w.remove(e);
            break;
        }
    return w;
}

int VideoDetailController::matchScore(const VideoDetailModel &page, const VideoDetailModel &result, bool sameName,
                                      int firstLineEpisodeCount, int resultFirstLineLength)
{
    // Example: same name (2), same year (1), no director on either side (1) and first lines of 24
    // and 22 episodes (difference 2 < 3, 1) give 5.
    int score = sameName ? 2 : 0;
    if (result.vodYear == page.vodYear)
        ++score;
    if (!page.vodDirector && !result.vodDirector)
        ++score;
    else if (page.vodDirector && result.vodDirector
             && sortedDirectors(*page.vodDirector) == sortedDirectors(*result.vodDirector))
        ++score;
    if (qAbs(resultFirstLineLength - firstLineEpisodeCount) < 3)
        ++score;
    return score;
}

QString VideoDetailController::sectionRefusal(const QList<QList<int>> &sections, int a, int b)
{
    // Refusals are returned as translated text; an empty string means the section is accepted.
    if (a >= b)
        return trText("结束时间必须大于开始时间");
    for (const QList<int> &entry : sections) {
        // The outro entry and entries shorter than two values are ignored, so a new range may
        // overlap the outro.
        if (entry.size() < 2 || entry.at(0) == kOutroMarker)
            continue;
        // Example: with [60, 90] stored, [80, 120] is refused because its start lies inside, [50,
        // 100] because it encloses it, and [100, 120] is accepted.
        const int s = entry.at(0), e = entry.at(1);
        // either end inside an existing section, or the new one enclosing it
        if ((s <= a && a <= e) || (s <= b && b <= e) || (a <= s && e <= b))
            return trText("添加失败，与已有跳过区间重合");
    }
    return {};
}

QString VideoDetailController::outroRefusal(const QList<QList<int>> &sections)
{
    for (const QList<int> &entry : sections)
        if (!entry.isEmpty() && entry.at(0) == kOutroMarker)
            return trText("已存在片尾");
    return {};
}

bool VideoDetailController::isOpenableUrl(const QString &url)
{
    // Strict parsing plus a required host and an http or https scheme; a file URL, for example,
    // has no host and is rejected.
    const QUrl u(url, QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    return u.isValid() && !u.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// --- small state ---------------------------------------------------------------

void VideoDetailController::setEpisodeIndex(int v)
{
    if (v == m_episodeIndex)
        return;
    m_episodeIndex = v;
    Q_EMIT episodeIndexChanged();
    // currentEpisodeName derives from both indices, so either setter must signal it.
    Q_EMIT currentEpisodeNameChanged();
}

void VideoDetailController::setLineIndex(int v)
{
    if (v == m_lineIndex)
        return;
    m_lineIndex = v;
    Q_EMIT lineIndexChanged();
    Q_EMIT currentEpisodeNameChanged();
    // highlightedMatch compares against the selected line, so a line change also signals
    // highlightChanged.
    Q_EMIT highlightChanged();
}

void VideoDetailController::setIsReversed(bool v)
{
    if (v == m_isReversed)
        return;
    m_isReversed = v;
    Q_EMIT isReversedChanged();
}

void VideoDetailController::setPlayerShown(bool v)
{
    if (v == m_isPlayerShown)
        return;
    m_isPlayerShown = v;
    Q_EMIT isPlayerShownChanged();
}

QString VideoDetailController::currentEpisodeName() const
{
    // Goes through the safe getter, so an out-of-range line falls back to the first line and an
    // out-of-range episode gives an empty name.
    const auto e = safeGetSingleVideo(m_lineIndex, m_episodeIndex);
    return e ? e->episodeName : QString();
}

void VideoDetailController::setTimeSections(QList<QList<int>> sections)
{
    // Every change is written back to the store at once through saveSections.
    m_timeSections = std::move(sections);
    Q_EMIT timeSectionsChanged();
    saveSections();
}

void VideoDetailController::saveSections()
{
    // Nothing is saved before init, after close or for a video with no name, because the name is
    // the store key.
    if (!m_listening || !m_detail || nameOf(m_detail).isEmpty())
        return;
    RealmVideoTimeSection store;
    const StoreStatus status = store.addSection(nameOf(m_detail), m_timeSections);
    if (status.failure)
        qCWarning(vornaDetail) << "skip sections not saved:" << *status.failure;
}

void VideoDetailController::setIsAddTimeSection(bool v)
{
    // The editor setters emit editorChanged every time, even when the value is unchanged.
    m_isAddTimeSection = v;
    Q_EMIT editorChanged();
}
void VideoDetailController::setIsEditStartTime(bool v)
{
    m_isEditStartTime = v;
    Q_EMIT editorChanged();
}
void VideoDetailController::setAddStartTime(int s)
{
    // Negative times are clamped to 0.
    m_addStartTime = qMax(0, s);
    Q_EMIT editorChanged();
}
void VideoDetailController::setAddEndTime(int s)
{
    m_addEndTime = qMax(0, s);
    Q_EMIT editorChanged();
}

QObject *VideoDetailController::playerAdapterObject() const
{
    return m_adapter.data();
}

void VideoDetailController::setPlayerAdapter(MediaKitPlayerAdapter *adapter)
{
    m_adapter = adapter;
    Q_EMIT playerAdapterChanged();
}

bool VideoDetailController::hasCast() const
{
    return bool(DetailServices::current().cast);
}

void VideoDetailController::attachPlayer(PlayerConfig *config)
{
    // One adapter per controller: a second attach is ignored until releasePlayer clears it.
    if (!config || m_adapter)
        return;
    setPlayerAdapter(new MediaKitPlayerAdapter(config->videoController(), nullptr, this, this));
}

void VideoDetailController::releasePlayer()
{
    if (!m_adapter)
        return;
    MediaKitPlayerAdapter *adapter = m_adapter.data();
    // The pointer is cleared before release so code running during release already sees no
    // adapter; deletion waits for the event loop.
    m_adapter.clear();
    adapter->release();
    adapter->deleteLater();
    Q_EMIT playerAdapterChanged();
}

QList<SingleVideoModel> VideoDetailController::safeGetOneSourceList(int line) const
{
    if (m_lines.lines.isEmpty())
        return {};
    // An out-of-range line falls back to the first line; only an empty line set gives an empty
    // list.
    if (line < 0 || line >= m_lines.lines.size())
        return m_lines.lines.constFirst();
    return m_lines.lines.at(line);
}

std::optional<SingleVideoModel> VideoDetailController::safeGetSingleVideo(int line, int episode) const
{
    const QList<SingleVideoModel> list = safeGetOneSourceList(line);
    if (list.isEmpty() || episode < 0 || episode >= list.size())
        return std::nullopt;
    return list.at(episode);
}

std::optional<int> VideoDetailController::matchingPlayIndex(const QString &title, const QList<SingleVideoModel> &line)
{
    // Returns the first episode whose name matches exactly.
    for (int i = 0; i < line.size(); ++i)
        if (line.at(i).episodeName == title)
            return i;
    return std::nullopt;
}

void VideoDetailController::setPlayLines(PlayLines lines)
{
    // New lines change the current episode name and the highlighted match, so both are signalled.
    m_lines = std::move(lines);
    Q_EMIT playListsChanged();
    Q_EMIT currentEpisodeNameChanged();
    Q_EMIT highlightChanged();
}

// --- loading -------------------------------------------------------------------

void VideoDetailController::buildLines(const VideoHostSourceRealm &source, const VideoDetailModel &detail,
                                       QObject *context,
                                       std::function<void(QList<QList<SingleVideoModel>>, QStringList)> done)
{
    QList<QList<SingleVideoModel>> lines = parserVideoPlaySource(source, detail);
    QStringList playFrom = detail.vodPlayFrom.value_or(QStringList());
    const DetailServices &services = DetailServices::current();
    // Without a share link or either cloud hook, done runs at once with the parsed lines.
    if (emptyText(detail.quarkUrl) || !services.cloudFiles || !services.cloudPlayForms) {
        done(lines, playFrom);
        return;
    }
    const QString name = nameOf(detail);
    // lines and playFrom are captured by value and changed inside the mutable lambda, so the
    // caller's copies are untouched.
    services.cloudFiles(*detail.quarkUrl, context, [lines, playFrom, name, done](QList<QVariantMap> files) mutable {
        if (!files.isEmpty()) {
            const QStringList forms = DetailServices::current().cloudPlayForms();
            // With no names from the source, numbered placeholders are made for the existing lines
            // first, so the cloud form names line up by position: two lines give two placeholders,
            // then the forms.
            if (playFrom.isEmpty())
                for (int i = 0; i < lines.size(); ++i)
                    playFrom.append(trText("线路") + QString::number(i + 1));
            playFrom.append(forms);
            QList<SingleVideoModel> cloud;
            for (const QVariantMap &file : files) {
                SingleVideoModel e;
                e.vodName = name;
                e.episodeName = formatEpisodeTitle(file.value(QStringLiteral("name")).toString());
                e.url = e.m3u8Url = QStringLiteral("Quark");
                e.quarkItem = file;
                cloud.append(e);
            }
            // The same cloud episode list is added once per play form, so each form becomes its
            // own line.
            for (qsizetype i = 0; i < forms.size(); ++i)
                lines.append(cloud);
        }
        // An empty file list leaves the lines and names as parsed.
        done(lines, playFrom);
    });
}

void VideoDetailController::getData()
{
    // Each call takes a new serial; callbacks from earlier calls compare against it and drop their
    // answers.
    const quint64 serial = ++m_loadSerial;
    if (loadState() != LoadStateEnum::loading)
        setLoadState(LoadStateEnum::loading);
    API::getDetailData(m_vodId, m_source, this, [this, serial](std::optional<VideoDetailModel> answer) {
        if (serial != m_loadSerial)
            return;
        if (!answer) {
            changeNull();
            Q_EMIT dataLoaded();
            return;
        }
        VideoDetailModel detail = *answer;
        if (emptyText(detail.vodPic))
            detail.vodPic = m_listModel.vodPic;
        if (emptyText(detail.vodName))
            detail.vodName = m_listModel.vodName;
        detail.host = m_source;
        buildLines(m_source, detail, this, [this, serial, detail](QList<QList<SingleVideoModel>> lines, QStringList from) {
            if (serial != m_loadSerial)
                return;
            VideoDetailModel d = detail;
            // vodPlayFrom is replaced only when there are names or the field was already present,
            // so an absent field stays absent instead of becoming an empty list.
            if (!from.isEmpty() || d.vodPlayFrom)
                d.vodPlayFrom = from;
            finishLoading(d, std::move(lines));
        });
    });
}

void VideoDetailController::finishLoading(const VideoDetailModel &detail, QList<QList<SingleVideoModel>> lines)
{
    m_detail = detail;
    Q_EMIT detailModelChanged();
    setPlayLines(PlayLines::make(std::move(lines)));
    const DetailServices &services = DetailServices::current();
    // Sources marked noHistory are not recorded.
    if (!m_source.noHistory && services.addHistory)
        services.addHistory(detail);
    // Without an isFavorite hook the page shows the video as not a favourite.
    const bool fav = services.isFavorite ? services.isFavorite(detail) : false;
    if (fav != m_isFavorite) {
        m_isFavorite = fav;
        Q_EMIT isFavoriteChanged();
    }
    // Alternatives are searched on every load; their results arrive later and extend m_matchList.
    requestAllSourceData();

    const quint64 serial = m_loadSerial;
    // finish marks the page loaded and reloads the skip sections, keeping only the first and last
    // value of each stored entry.
    auto finish = [this, serial] {
        if (serial != m_loadSerial)
            return;
        change(QVariant(true));
        RealmVideoTimeSection store;
        const auto stored = store.getSection(nameOf(m_detail));
        if (stored.failure)
            qCWarning(vornaDetail) << "skip sections not read:" << *stored.failure;
        m_timeSections.clear();
        for (const QList<int> &pair : stored.value)
            if (!pair.isEmpty())
                m_timeSections.append({pair.constFirst(), pair.constLast()});
        Q_EMIT timeSectionsChanged();
        Q_EMIT dataLoaded();
    };

    if (!m_lines.lines.isEmpty()) {
        const QList<SingleVideoModel> &first = m_lines.lines.constFirst();
        const QString t = first.isEmpty() ? QString() : first.constFirst().episodeName;
        // m_isSeries can only be switched off here, never back on.
        if (m_isSeries && !seriesFrom(detail, t))
            m_isSeries = false;
        m_firstLineEpisodeCount = int(first.size());
        saveOrReadPlayIndex(false);
        const auto current = safeGetSingleVideo(m_lineIndex, m_episodeIndex);
        m_currentEpisodeTitle = current ? current->episodeName : QString();
        // When the restored episode lies nearer the end than the start the order flips: episode 30
        // of 40 gives 40 - 30 = 10 < 30 and toggles isReversed.
        if (safeGetOneSourceList(m_lineIndex).size() - m_episodeIndex < m_episodeIndex)
            setIsReversed(!m_isReversed);
        finish();
        return;
    }
    // With no lines of its own the page waits two seconds for other sources, then switches to
    // position 0 of m_matchList if the list has any entry.
    QTimer::singleShot(2000, this, [this, serial, finish] {
        if (serial != m_loadSerial)
            return;
        if (!m_matchList.isEmpty())
            changeDetailModel(0);
        finish();
    });
}

// --- play URL ------------------------------------------------------------------

void VideoDetailController::getPlayUrl(int e, int l, PlayUrlDone done)
{
    // The key joins the line set id, line and episode, e.g. "7-1-3"; a new line set gets a new id,
    // so entries cached for an older set are never hit.
    const QString key = QStringLiteral("%1-%2-%3").arg(m_lines.id).arg(l).arg(e);
    if (auto it = m_playUrlCache.constFind(key); it != m_playUrlCache.constEnd()) {
        done(*it);
        return;
    }
    if (m_lines.lines.isEmpty()) {
        Toast::showTopToast(trText("当前视频播放列表为空，请更换播放源"));
        done(std::nullopt);
        return;
    }
    // Only the upper bound is checked here; a negative line falls back to the first line inside
    // safeGetSingleVideo.
    if (l >= m_lines.lines.size()) {
        Toast::showTopToast(trText("超出播放列表范围，播放数据获取失败，请更换播放源"));
        done(std::nullopt);
        return;
    }
    const auto episode = safeGetSingleVideo(l, e);
    if (!episode) {
        Toast::showTopToast(trText("剧集获取失败，请更换播放源"));
        done(std::nullopt);
        return;
    }
    // Recorded before the lookup, so changeDetailModel can find the same episode on another source
    // even if this lookup fails.
    m_currentEpisodeTitle = episode->episodeName;
    m_currentEpisode = episode;
    const QString progress = progressKey(nameOf(m_detail), episode->episodeName, m_isSeries);
    // Copied now, so a source switch while a lookup is pending does not change the User-Agent used
    // for this answer.
    const VideoHostSourceRealm source = m_currentSource;

    // The common end of every path: it refuses an empty address, adds the source's User-Agent
    // unless the headers already carry one, caches the result and hands it on.
    auto finish = [this, key, episode, progress, source, done](QString url, QVariantMap headers, bool canFilterAd) {
        if (url.isEmpty()) {
            Toast::showTopToast(QStringLiteral("获取播放链接失败~99"));
            done(std::nullopt);
            return;
        }
        if (!headers.contains(QStringLiteral("User-Agent")))
            headers.insert(QStringLiteral("User-Agent"), source.userAgent);
        PlayUrlModel model{url, episode->vodName, progress, canFilterAd, QString(), false, headers};
        m_playUrlCache.insert(key, model);
        done(model);
    };

    if (!source.isScript()) {
        // Non-script sources play the parsed episode address directly, with ad filtering allowed.
        finish(episode->url, {}, true);
        return;
    }

    // script and cloud lookups: one progress overlay, ended by the answer or after 30 s
    const QString tag = source.instance;
    Toast::showHud(trText("获取播放链接中") + QStringLiteral("..."), tag);
    const quint64 lookup = ++m_lookupSerial;
    // settled is shared by the timer and the answer handler, so whichever comes first ends the
    // lookup and the other does nothing.
    auto settled = std::make_shared<bool>(false);
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, settled, tag, done, timer] {
        timer->deleteLater();
        // After close the timer neither dismisses the overlay nor calls done.
        if (*settled || m_closing)
            return;
        *settled = true;
        Toast::dismiss(tag);
        Toast::showTopToast(trText("获取播放链接超时，请更换播放源"));
        done(std::nullopt);
    });
    timer->start(g_lookupTimeoutMs);
    // true when this answer still counts
    auto take = [this, settled, timer, tag, lookup] {
        Q_UNUSED(lookup);
        if (m_closing) // the page is gone; its controller waits for deletion
            return false;
        if (*settled)
            return false;
        *settled = true;
        timer->stop();
        timer->deleteLater();
        Toast::dismiss(tag);
        return true;
    };

    if (episode->quarkItem) {
        const DetailServices &services = DetailServices::current();
        // Without a cloud-address hook the overlay is closed and the lookup fails at once.
        if (!services.cloudPlayUrl) {
            take();
            done(std::nullopt);
            return;
        }
        // The line's form name is taken by position from vodPlayFrom; a missing one reads as an
        // empty string.
        const QStringList from = m_detail ? m_detail->vodPlayFrom.value_or(QStringList()) : QStringList();
        services.cloudPlayUrl(from.value(l), *episode->quarkItem, this, [take, finish, done](QString url) {
            if (!take())
                return;
            if (url.isEmpty()) {
                done(std::nullopt);
                return;
            }
            const auto &cookie = DetailServices::current().cloudCookie;
            // Cloud addresses carry the cookie hook's value, or an empty cookie when there is no
            // hook, and never allow ad filtering.
            finish(url, {{QStringLiteral("Cookie"), cookie ? cookie() : QString()}}, false);
        });
        return;
    }

    // One web controller per source instance, keyed by its instance tag.
    auto *web = getOrPutController<WebApiController>([&] { return new WebApiController(source); }, source.instance);
    web->getVideoPlayUrl(episode->url, this, [take, finish, done](const Json &answer) {
        if (!take())
            return;
        QString url;
        QVariantMap headers;
        // A string data field is the address, a headers field is decoded into a map, and a
        // non-null error other than the text "null" is shown and fails the lookup.
        if (answer.is_object()) {
            if (answer.contains("data") && answer["data"].is_string())
                url = fromStd(answer["data"].get<std::string>());
            if (answer.contains("headers") && !answer["headers"].is_null()) {
                const Json decoded = safeJsonDecode(answer["headers"]);
                if (decoded.is_object())
                    headers = jsonToVariant(decoded).toMap();
            }
            if (answer.contains("error") && !answer["error"].is_null()) {
                const QString error = answer["error"].is_string() ? fromStd(answer["error"].get<std::string>())
                                                                  : fromStd(answer["error"].dump());
                if (!error.isEmpty() && error != QStringLiteral("null")) {
                    Toast::showTopToast(error);
                    done(std::nullopt);
                    return;
                }
            }
        }
        // A non-object answer or one without data reaches finish with an empty address and fails
        // there.
        finish(url, headers, false);
    });
}

void VideoDetailController::playVideo(int e, int l, std::function<void()> done)
{
    // The indices are set before the lookup, so the sheet shows the chosen episode even if the
    // address fails.
    setEpisodeIndex(e);
    setLineIndex(l);
    getPlayUrl(e, l, [this, done](std::optional<PlayUrlModel> model) {
        if (!model) {
            setPlayerShown(false);
        } else {
            setPlayerShown(true);
            if (m_adapter)
                m_adapter->play(*model);
            // The play index is saved only after a successful lookup.
            saveOrReadPlayIndex(true);
        }
        if (done)
            done();
    });
}

void VideoDetailController::playNext()
{
    // At either end of the line a toast is shown instead of playing.
    if (safeGetSingleVideo(m_lineIndex, m_episodeIndex + 1))
        playVideo(m_episodeIndex + 1, m_lineIndex);
    else
        Toast::showToast(trText("已经是最后一集了~"));
}

void VideoDetailController::playPre()
{
    if (safeGetSingleVideo(m_lineIndex, m_episodeIndex - 1))
        playVideo(m_episodeIndex - 1, m_lineIndex);
    else
        Toast::showToast(trText("已经是第一集了~"));
}

void VideoDetailController::playOrFullScreen(bool fullScreen)
{
    if (!fullScreen) {
        playVideo(m_episodeIndex, m_lineIndex);
        return;
    }
    auto toggle = [this] {
        if (m_adapter)
            m_adapter->toggleFullscreen();
    };
    // If the player is not shown yet it is started first and fullscreen toggles once the address
    // arrives; otherwise it toggles at once.
    if (!m_isPlayerShown)
        playVideo(m_episodeIndex, m_lineIndex, toggle);
    else
        toggle();
}

void VideoDetailController::saveOrReadPlayIndex(bool save)
{
    const QString name = nameOf(m_detail);
    if (name.isEmpty())
        return;
    RealmVideoPlayIndex store;
    if (save) {
        // Only a known episode with a name is saved, as name plus line index.
        if (m_currentEpisode && !m_currentEpisode->episodeName.isEmpty()) {
            const StoreStatus s = store.addIndex(name, m_currentEpisode->episodeName, m_lineIndex);
            if (s.failure)
                qCWarning(vornaDetail) << "play index not saved:" << *s.failure;
        }
        return;
    }
    const auto stored = store.getIndex(name);
    if (stored.failure)
        qCWarning(vornaDetail) << "play index not read:" << *stored.failure;
    const std::optional<VideoPlayIndex> entry = stored.value;
    // Without a stored entry the line resets to 0 but the episode index stays as it was.
    setLineIndex(entry ? int(entry->sourceIndex) : 0);
    if (entry)
        setEpisodeIndex(matchingPlayIndex(entry->epsiodeName, safeGetOneSourceList(m_lineIndex)).value_or(0));
}

void VideoDetailController::favoriteClick()
{
    const DetailServices &services = DetailServices::current();
    if (!m_detail || !services.addOrRemoveFavorite)
        return;
    services.addOrRemoveFavorite(*m_detail);
    // The flag flips locally without asking isFavorite again.
    m_isFavorite = !m_isFavorite;
    Q_EMIT isFavoriteChanged();
}

void VideoDetailController::openElsewhere(int choice)
{
    getPlayUrl(m_episodeIndex, m_lineIndex, [choice](std::optional<PlayUrlModel> model) {
        if (!model || model->url.isEmpty())
            return;
        if (choice == 2) {
            QGuiApplication::clipboard()->setText(model->url);
            Toast::showToast(trText("复制成功"));
            return;
        }
        // a catalogue must not launch local files or other handlers
        if (!isOpenableUrl(model->url)) {
            qCWarning(vornaDetail) << "refused to open an episode address that is not http or https";
            Toast::showToast(trText("播放链接无法打开"));
            return;
        }
        const QUrl target = choice == 0 ? QUrl(QStringLiteral("vlc://") + model->url) : QUrl(model->url);
        QDesktopServices::openUrl(target);
    });
}

void VideoDetailController::castClick()
{
    if (!DetailServices::current().cast)
        return;
    getPlayUrl(m_episodeIndex, m_lineIndex, [this](std::optional<PlayUrlModel> model) {
        if (!model)
            return;
        // Captured before pausing, so the close callback knows whether to resume.
        const bool wasPlaying = m_adapter && m_adapter->playing();
        if (m_adapter)
            m_adapter->pause();
        // The QPointer lets the close callback tell whether this controller has been deleted in
        // the meantime.
        QPointer<VideoDetailController> self(this);
        DetailServices::current().cast(*model, this, [self, wasPlaying] {
            // back to the state casting found: a paused player stays paused
            if (self && self->m_adapter && wasPlaying && !self->m_adapter->playing())
                self->m_adapter->playOrPause();
        });
    });
}

// --- skip-section editor -------------------------------------------------------

QString VideoDetailController::addTimeSection(bool isEndTime, int endDurationSeconds)
{
    QString refusal;
    if (isEndTime) {
        refusal = outroRefusal(m_timeSections);
        if (refusal.isEmpty()) {
            QList<QList<int>> next = m_timeSections;
            // The outro is stored as kOutroMarker followed by endDurationSeconds, clamped at 0.
            next.append({kOutroMarker, qMax(0, endDurationSeconds)});
            setTimeSections(next);
            setIsAddTimeSection(false);
        }
    } else {
        refusal = sectionRefusal(m_timeSections, m_addStartTime, m_addEndTime);
        if (refusal.isEmpty()) {
            QList<QList<int>> next = m_timeSections;
            next.append({m_addStartTime, m_addEndTime});
            setTimeSections(next);
            // The editor resets for a new start time; the fields are set directly so a single
            // editorChanged covers all four.
            m_isAddTimeSection = false;
            m_isEditStartTime = true;
            m_addStartTime = m_addEndTime = 0;
            Q_EMIT editorChanged();
        }
    }
    if (!refusal.isEmpty())
        Toast::showToast(refusal);
    // Returns the refusal text, empty on success, after also showing it as a toast.
    return refusal;
}

void VideoDetailController::removeTimeSection(int start, int end)
{
    QList<QList<int>> next = m_timeSections;
    // Removes only the first entry matching both values; no match leaves the sections and the
    // store untouched.
    for (qsizetype i = 0; i < next.size(); ++i)
        if (next.at(i).size() >= 2 && next.at(i).at(0) == start && next.at(i).at(1) == end) {
            next.removeAt(i);
            setTimeSections(next);
            return;
        }
}

// --- episode sheet -------------------------------------------------------------

int VideoDetailController::displayedPosition(int position, int lineLength) const
{
    // Example: with reversal on, position 0 of a 10-episode line shows as 9.
    return m_isReversed ? lineLength - position - 1 : position;
}

QString VideoDetailController::downloadMark(int line, int episode, bool downloadMode) const
{
    const auto e = safeGetSingleVideo(line, episode);
    const auto &state = DetailServices::current().downloadState;
    if (e && state) {
        // An empty finished name means the download is still running and any other value means it
        // is done; with no state, download mode shows "add" and other modes show nothing.
        if (const auto s = state(e->url))
            return s->isEmpty() ? QStringLiteral("loading") : QStringLiteral("done");
    }
    return downloadMode ? QStringLiteral("add") : QString();
}

void VideoDetailController::episodeTapped(int line, int episode, bool downloadMode)
{
    if (!downloadMode) {
        const bool same = line == m_lineIndex && episode == m_episodeIndex && m_isPlayerShown;
        // Tapping the episode already shown does nothing while it plays or when there is no
        // adapter.
        if (same && (!m_adapter || m_adapter->playing()))
            return;
        playVideo(episode, line);
        return;
    }
    const DetailServices &services = DetailServices::current();
    const auto e = safeGetSingleVideo(line, episode);
    if (!e || !services.addDownload)
        return;
    // An episode that already has any download state is not added again.
    if (services.downloadState && services.downloadState(e->url)) {
        Toast::showTopToast(trText("已添加"));
        return;
    }
    // Script sources need the resolved address first, and setWebPlayUrl then files it as m3u8 or
    // mp4.
    if (!m_currentSource.isScript()) {
        services.addDownload(*e);
        return;
    }
    getPlayUrl(episode, line, [e](std::optional<PlayUrlModel> model) {
        if (!model || model->url.isEmpty()) {
            Toast::showToast(trText("获取播放链接失败"));
            return;
        }
        SingleVideoModel copy = *e;
        copy.setWebPlayUrl(model->url);
        if (const auto &add = DetailServices::current().addDownload)
            add(copy);
    });
}

void VideoDetailController::openDownloads()
{
    if (const auto &open = DetailServices::current().openDownloadPage)
        open();
}

// --- same video on other sources -----------------------------------------------

QString VideoDetailController::updateTextOf(const PlayLines &lines) const
{
    QString text = trText("更新至") + QStringLiteral("：");
    // Uses the last episode of the first line, or only the prefix when there is none.
    if (!lines.lines.isEmpty() && !lines.lines.constFirst().isEmpty())
        text += lines.lines.constFirst().constLast().episodeName;
    return text;
}

void VideoDetailController::requestAllSourceData()
{
    // A source with this fixed name skips the search for alternatives entirely.
    if (m_source.name == QStringLiteral("调试脚本"))
        return;
    const QString n = nameOf(m_detail);
    const QString w = matchSearchWord(n);
    for (const VideoHostSourceRealm &s : HomeController::displaySourcesList()) {
        // The page's own source is not searched; its current lines go to the front of the list
        // instead.
        if (s.api == m_source.api) {
            m_matchList.prepend(MatchVideoModel{m_source, m_lines, updateTextOf(m_lines), *m_detail});
            Q_EMIT matchListChanged();
            Q_EMIT highlightChanged();
            continue;
        }
        HttpRequestArgs args;
        // Search failures on other sources stay silent.
        args.isShowErrorToast = false;
        API::getSearchData(w, 1, s, args, this, [this, n, w, s](std::optional<BigDataModel> answer) {
            if (!answer || !answer->list)
                return;
            for (const VideoDetailModel &r : *answer->list) {
                if (!r.vodName)
                    continue;
                const QString rn = *r.vodName;
                // An exact name matches outright; a name that contains the page's name, or is
                // contained in it, counts only if it adds none of the
                // Config::matchResultContainsList words missing from the search word.
                if (rn == n) {
                    matchVideoModel(r, true, s);
                } else if (rn.contains(n) || n.contains(rn)) {
                    bool dropped = false;
                    for (const QString &word : Config::matchResultContainsList)
                        if (rn.contains(word) && !w.contains(word)) {
                            dropped = true;
                            break;
                        }
                    if (!dropped)
                        matchVideoModel(r, false, s);
                }
            }
        });
    }
}

void VideoDetailController::matchVideoModel(const VideoDetailModel &result, bool sameName,
                                            const VideoHostSourceRealm &source)
{
    auto examine = [this, result, sameName, source](const VideoDetailModel &full) {
        buildLines(source, full, this, [this, result, sameName, source](QList<QList<SingleVideoModel>> lines, QStringList) {
            if (lines.isEmpty() || !m_detail)
                return;
            const int score = matchScore(*m_detail, result, sameName, m_firstLineEpisodeCount,
                                         int(lines.constFirst().size()));
            // Scores below 2 are dropped, so a same-name result always passes, while a different
            // name needs two of the year, director and episode-count agreements.
            if (score < 2)
                return;
            PlayLines made = PlayLines::make(std::move(lines));
            m_matchList.append(MatchVideoModel{source, made, updateTextOf(made), result});
            Q_EMIT matchListChanged();
            Q_EMIT highlightChanged();
        });
    };
    // Non-script results are examined as the search returned them; script results are fetched in
    // full first, and a failed fetch drops the result.
    if (!source.isScript()) {
        examine(result);
        return;
    }
    API::getDetailData(result.vodId, source, this,
                       [examine](std::optional<VideoDetailModel> d) {
                           if (d)
                               examine(*d);
                       },
                       std::nullopt, false);
}

void VideoDetailController::changeDetailModel(int position)
{
    // Refuses positions out of range and entries without lines.
    if (position < 0 || position >= m_matchList.size() || m_matchList.at(position).playLists.lines.isEmpty()) {
        Toast::showToast(trText("切换失败～"));
        return;
    }
    const MatchVideoModel entry = m_matchList.at(position);
    // Keeps the current episode when the new source's first line has one with the same title;
    // otherwise the index stays as it was.
    if (const auto found = matchingPlayIndex(m_currentEpisodeTitle, entry.playLists.lines.constFirst()))
        setEpisodeIndex(*found);
    setLineIndex(0);
    if (m_detail) {
        m_detail->vodPlayFrom = entry.videoModel.vodPlayFrom;
        Q_EMIT detailModelChanged();
    }
    setPlayLines(entry.playLists);
    m_currentSource = entry.source;
    Q_EMIT currentSourceChanged();
    if (m_adapter)
        m_adapter->stop();
    playVideo(m_episodeIndex, 0);
}

int VideoDetailController::highlightedMatch() const
{
    const QList<SingleVideoModel> current = safeGetOneSourceList(m_lineIndex);
    if (current.isEmpty())
        return -1;
    for (int i = 0; i < m_matchList.size(); ++i) {
        const auto &lines = m_matchList.at(i).playLists.lines;
        // An entry counts as current when the last episode of its first line has the same address
        // as the last episode of the selected line; -1 means none.
        if (!lines.isEmpty() && !lines.constFirst().isEmpty()
            && lines.constFirst().constLast().url == current.constLast().url)
            return i;
    }
    return -1;
}

// --- QML values ----------------------------------------------------------------

QVariantMap VideoDetailController::detailValue() const
{
    if (!m_detail)
        return {};
    QVariantMap map = jsonToVariant(m_detail->toJson()).toMap();
    // vod_play_from_list carries the line names as a list beside the record's own fields.
    if (m_detail->vodPlayFrom)
        map.insert(QStringLiteral("vod_play_from_list"), *m_detail->vodPlayFrom);
    if (emptyText(m_detail->vodPic) && m_listModel.vodPic)
        map.insert(QStringLiteral("vod_pic"), *m_listModel.vodPic);
    return map;
}

QVariantList VideoDetailController::playListsValue() const
{
    QVariantList out;
    for (const auto &line : m_lines.lines) {
        QVariantList l;
        for (const auto &e : line)
            l.append(e.toVariant());
        out.append(QVariant(l));
    }
    return out;
}

QStringList VideoDetailController::lineNames() const
{
    const QStringList from = m_detail ? m_detail->vodPlayFrom.value_or(QStringList()) : QStringList();
    QStringList names;
    for (int i = 0; i < m_lines.lines.size(); ++i)
        names.append(i < from.size() && !from.at(i).isEmpty() ? from.at(i) : trText("线路") + QString::number(i + 1));
    return names;
}

QVariantList VideoDetailController::matchListValue() const
{
    QVariantList out;
    for (const auto &m : m_matchList)
        out.append(QVariantMap{{QStringLiteral("name"), m.videoModel.vodName.value_or(QString())},
                               {QStringLiteral("sourceName"), m.source.name},
                               {QStringLiteral("updateText"), m.updateText}});
    return out;
}

QVariantList VideoDetailController::timeSectionsValue() const
{
    QVariantList out;
    for (const auto &p : m_timeSections)
        out.append(QVariant(QVariantList{p.value(0), p.value(1)}));
    return out;
}

// --- QML entry -----------------------------------------------------------------

VideoDetailPages *VideoDetailPages::create(QQmlEngine *, QJSEngine *)
{
    static VideoDetailPages *one = new VideoDetailPages;
    QJSEngine::setObjectOwnership(one, QJSEngine::CppOwnership);
    return one;
}

VideoDetailController *VideoDetailPages::controllerFor(const QVariantMap &video)
{
    // A new serial on each call gives each opened page its own controller.
    static quint64 pageSerial = 0;
    const auto read = VideoDetailModel::fromJson(variantToJson(video));
    VideoDetailModel item;
    if (read.value)
        item = *read.value;
    else
        item.vodId = video.value(QStringLiteral("vod_id")).toString();
    auto *c = VideoDetailController::forItem(item, ++pageSerial);
    QJSEngine::setObjectOwnership(c, QJSEngine::CppOwnership);
    return c;
}

QString VideoDetailPages::shortTime(int seconds) const
{
    return ExStr::toStringShort(qint64(seconds) * 1000000);
}

QVariantList VideoDetailPages::sortedSections(const QVariantList &sections) const
{
    QVariantList out = sections;
    std::sort(out.begin(), out.end(), [](const QVariant &a, const QVariant &b) {
        // Sorts by the first value of each pair, so the outro entry is placed by its marker value.
        return a.toList().value(0).toInt() < b.toList().value(0).toInt();
    });
    return out;
}
