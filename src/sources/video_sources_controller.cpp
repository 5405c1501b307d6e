/*
 * Drives the source import sheet and the source management page. An import starts from a link or a
 * file; praserList turns the JSON array into a SourceImportList, drops addresses already present,
 * tests each remaining entry over HTTP with a time-out and shows the sheet. confirmAdd then
 * installs the chosen entries through HomeController, asking for the lock password when a
 * replacement would drop a lock. Subscriptions are held in memory and mirrored to the subscription
 * store. The management page keeps a selection of API addresses that the lock, history, check,
 * export and delete actions work on.
 */
#include "sources/video_sources_controller.h"

#include "base/http.h"
#include "base/log.h"
#include "base/navigation.h"
#include "base/toast.h"
#include "sources/home_controller.h"
#include "sources/password_view.h"
#include "sources/settings_access.h"
#include "sources/source_address.h"
#include "sources/sources_log.h"
#include "storage/subscription_source.h"

#include <QDateTime>
#include <QFile>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>

namespace {
const QString logTag = QStringLiteral("添加源列表");

// Picks the most specific reason: the transport error's message, else the HTTP status of a
// non-success reply, else the literal text "null".
QString failureText(const HttpResult &r)
{
    if (r.error)
        return r.error->message;
    if (r.response && !r.response->isSuccess())
        return QStringLiteral("HTTP %1").arg(r.response->statusCode);
    return QStringLiteral("null");
}

// A success status alone is not enough: a reply with a null body counts as a failure.
bool hasBody(const HttpResult &r)
{
    return r.response && r.response->isSuccess() && !r.response->body.isNull();
}
} // namespace

VideoSourcesController::VideoSourcesController() = default;

void VideoSourcesController::onInit()
{
    FGetxController::onInit();
    // Subscriptions are read from the store once at init; afterwards the in-memory list is kept in
    // step by addOrUpdateSubscribeSource and deleteSubscribeSource.
    loadSubscriptions();
    // rows follow the installed list
    if (auto *hc = homeController())
        connect(hc, &HomeController::sourceListChanged, this, &VideoSourcesController::managerChanged);
}

void VideoSourcesController::onClose()
{
    // The import sheet is a tagged overlay that was given this controller, so it is dismissed
    // before the controller closes.
    if (!m_sheetTag.isEmpty())
        Toast::dismiss(m_sheetTag);
    FGetxController::onClose();
}

void VideoSourcesController::importFromLink(const QString &url)
{
    // Routes the link to the controller held by the registry, creating it if needed, rather than
    // to this object.
    getOrPutController<VideoSourcesController>()->addGroupSources(url);
}

HomeController *VideoSourcesController::homeController() const
{
    return getOrPutController<HomeController>();
}

QList<VideoHostSourceRealm> VideoSourcesController::installed() const
{
    // The installed list is read from HomeController on every call, so loops below keep a local
    // copy.
    return homeController()->sourceList();
}

QStringList VideoSourcesController::installedApis() const
{
    QStringList out;
    for (const auto &s : installed())
        out << s.api;
    return out;
}

// ---- import

void VideoSourcesController::addGroupSources(const QString &rawUrl)
{
    const QString url = rawUrl.trimmed();
    // The address is trimmed before both the check and the request. Anything that is not an http
    // or https URL with a host stops here, with a log entry and a top toast.
    if (!SourceAddress::isWebAddress(url)) {
        VornaLog::write(logTag, QStringLiteral("请求失败：") + QStringLiteral("不是 http/https 链接"));
        Toast::showTopToast(tr("解析失败") + QStringLiteral("，") + tr("仅支持 http/https 链接"));
        return;
    }
    // The HUD is tagged so the reply handler can dismiss exactly this HUD, whether the request
    // succeeds or fails.
    Toast::showHud(tr("解析中") + QStringLiteral("..."), QStringLiteral("QQ"));
    VornaLog::write(logTag, QStringLiteral("开始请求网络：") + SourceAddress::forLog(url));
    Http::get(url, HttpRequestArgs{}, this, [this, url](const HttpResult &r) {
        Toast::dismiss(QStringLiteral("QQ"));
        if (hasBody(r)) {
            VornaLog::write(logTag, QStringLiteral("请求成功数据：") + QStringLiteral("%1 字节").arg(r.response->body.size()));
            // The decoded response data goes to praserList together with the link, which becomes
            // the pending subscription.
            praserList(r.response->data, url);
            return;
        }
        const QString message = failureText(r);
        VornaLog::write(logTag, QStringLiteral("请求失败：") + message);
        Toast::showTopToast(tr("解析失败") + QStringLiteral("，") + message);
    });
}

void VideoSourcesController::importFile(const QUrl &file)
{
    // Local file URLs become paths; other URLs are handed to QFile in their string form.
    QFile f(file.isLocalFile() ? file.toLocalFile() : file.toString());
    if (!f.open(QIODevice::ReadOnly)) {
        Toast::showTopToast(tr("解析失败") + QStringLiteral("，") + f.errorString());
        return;
    }
    const QByteArray bytes = f.readAll();
    // No link is passed, so praserList's default address becomes the pending subscription; an
    // empty one records no subscription on confirm.
    praserList(Json(bytes.toStdString()));
}

void VideoSourcesController::praserList(const Json &data, const QString &url)
{
    // a document is a JSON array, decoded or as text; anything else is unreadable
    Json document = data;
    // A body may arrive as a JSON string that holds the array. It is parsed without exceptions,
    // and a parse failure becomes a null Json so the array check below rejects it.
    if (data.is_string()) {
        document = Json::parse(data.get<std::string>(), nullptr, false);
        if (document.is_discarded())
            document = Json();
    }
    if (!document.is_array()) {
        VornaLog::write(logTag, QStringLiteral("解析失败：") + QStringLiteral("不是 JSON 数组"));
        Toast::showTopToast(tr("解析失败"));
        return;
    }
    // listFromJson carries a reason on failure. A readable but empty array gets its own toast, and
    // both cases leave the current list untouched.
    auto read = VideoHostSource::listFromJson(document);
    if (!read.ok()) {
        VornaLog::write(logTag, QStringLiteral("解析失败：") + read.error);
        Toast::showTopToast(tr("解析失败") + QStringLiteral("，") + read.error);
        return;
    }
    if (read->isEmpty()) {
        Toast::showTopToast(tr("解析数据为空～"));
        return;
    }
    // Set only after the list has proved readable and non-empty, so a failed import leaves the
    // earlier values in place.
    m_pendingSubscription = url;
    m_importUrl = url;
    VornaLog::write(logTag, QStringLiteral("解析数据长度为 ") + QString::number(read->size()));
    // The order matters. reset bumps the generation, so answers for an older list are ignored.
    // compare runs before beginPass, so dropped duplicates are never tested. The sheet opens while
    // the tests are still running.
    m_list.reset(*read);
    compareData();
    checkAllAddSource();
    openSheet();
}

void VideoSourcesController::compareData()
{
    // every installed source counts, shown or hidden
    m_list.compare(installedApis());
    Q_EMIT parsedSourcesChanged();
}

void VideoSourcesController::checkAllAddSource()
{
    // beginPass resets the counters and marks untested and failed entries as checking. Running it
    // again after a pass retests only the failures, while successful and chosen entries count as
    // successes at once.
    const auto toTest = m_list.beginPass();
    Q_EMIT parsedSourcesChanged();
    // Captured now so that each reply can tell whether the list was replaced while it was in
    // flight.
    const quint64 generation = m_list.generation();
    for (const auto &source : toTest)
        startTest(source, generation);
}

void VideoSourcesController::startTest(const VideoHostSourceRealm &source, quint64 generation)
{
    HttpRequestArgs args;
    args.options = Http::checkOptions(std::nullopt);
    args.isShowErrorToast = false;
    CancelToken token;
    args.cancelToken = token;
    // the client has no per-request time-out: the token ends a slow test
    auto *timer = new QTimer(this);
    // Each test gets its own single-shot timer. The reply handler stops and deletes it, so it
    // fires only when the reply is later than testTimeoutMs.
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [token]() mutable { token.cancel(); });
    timer->start(testTimeoutMs);
    const QString api = source.api;
    // Copied out before the request so the reply handler does not need the source record.
    const bool isScript = source.isScript();
    Http::share()->request(api, args, this, [this, timer, api, isScript, generation](const HttpResult &r) {
        timer->stop();
        timer->deleteLater();
        if (generation != m_list.generation())
            return; // an answer for an earlier list
        if (!isScript) {
            m_list.finishApi(api, hasBody(r));
        } else {
            std::optional<QString> code;
            // A script's program is accepted only as text. A reply parsed into a JSON value other
            // than a string is rejected, and the raw body bytes are decoded as UTF-8.
            if (hasBody(r) && !(r.response->isJson && !r.response->data.is_string()))
                code = QString::fromUtf8(r.response->body);
            // only compared here; the program runs after the user installs it
            m_list.finishScript(api, code, [this](const QString &a) -> std::optional<QString> {
                for (const auto &s : installed())
                    if (SourceAddress::same(s.api, a))
                        return s.code;
                return std::nullopt;
            });
        }
        // Emitted for every reply of the current list, so the sheet's counters and rows update as
        // answers come in.
        Q_EMIT parsedSourcesChanged();
    });
}

void VideoSourcesController::toggleEntry(int index)
{
    // Only success and chosen rows flip; taps on checking or failed rows emit nothing.
    if (m_list.toggle(index))
        Q_EMIT parsedSourcesChanged();
}

void VideoSourcesController::addSouresChangeAllState()
{
    // Select-all is refused while tests are running, because the success and error counts do not
    // yet cover every entry.
    if (!m_list.passFinished())
        return;
    m_list.changeAllState();
    Q_EMIT parsedSourcesChanged();
}

void VideoSourcesController::addSources(std::function<void()> done)
{
    // The installed list before any change, captured by apply so lock flags are compared against
    // it after the password answer.
    const QList<VideoHostSourceRealm> current = installed();
    // plan stamps every chosen entry with the sheet's lock and history switches; replaced entries
    // carry the installed record's exact address.
    auto plan = m_list.plan(installedApis(), m_importLock, m_importNoHistory);
    // False when nothing was chosen. In that case no subscription is recorded, but managerChanged
    // and done still run.
    const bool confirmed = !plan.added.isEmpty() || !plan.replaced.isEmpty();
    // a locked source stays locked unless the lock password is given
    bool unlocks = false;
    // Example: replacing an installed locked source with the lock switch off would remove its
    // lock, so the password is asked for first.
    for (const auto &s : plan.replaced)
        for (const auto &old : current)
            if (old.api == s.api && old.isLock && !s.isLock)
                unlocks = true;
    // With mayUnlock false (the pad answered false), every replaced source that was locked stays
    // locked; added sources keep the switch's value.
    auto apply = [this, plan, current, confirmed, done](bool mayUnlock) mutable {
        auto *hc = homeController();
        for (auto &s : plan.replaced) {
            if (!mayUnlock)
                for (const auto &old : current)
                    if (old.api == s.api && old.isLock)
                        s.isLock = true;
            hc->changeSourceData(s);
        }
        if (!plan.added.isEmpty())
            hc->addListSource(plan.added);
        // The pending subscription is cleared after use, so confirming the same sheet again does
        // not refresh its time.
        if (confirmed && !m_pendingSubscription.isEmpty()) {
            addOrUpdateSubscribeSource(m_pendingSubscription);
            m_pendingSubscription.clear();
        }
        Q_EMIT managerChanged();
        if (done)
            done();
    };
    // Check mode with a title; when no password is set, the pad completes with true at once and
    // the unlock goes through.
    if (unlocks)
        PassWordView::showPassWordView(this, apply, false, QStringLiteral("验证密码"));
    else
        apply(true);
}

void VideoSourcesController::confirmAdd()
{
    Toast::showHud(tr("添加中"), QStringLiteral("tjz"));
    // self guards only the steps that touch the controller; the toasts run even after it is gone.
    QPointer<VideoSourcesController> self(this);
    addSources([self]() {
        Toast::dismiss(QStringLiteral("tjz"));
        Toast::showTopToast(tr("添加成功！"));
        if (!self)
            return;
        if (!self->m_sheetTag.isEmpty())
            Toast::dismiss(self->m_sheetTag);
        Q_EMIT self->importSheetClosed();
    });
}

void VideoSourcesController::openSheet()
{
    // One fixed tag is used, and an open sheet is dismissed before a new one is shown, so only one
    // import sheet is up at a time.
    if (m_sheetTag.isEmpty())
        m_sheetTag = QStringLiteral("importSheet");
    else
        Toast::dismiss(m_sheetTag);
    Toast::CommonPresentOptions options;
    options.heightScale = 0.78;
    options.tag = m_sheetTag;
    // The sheet receives this controller as its "controller" property, and this serves as its
    // context.
    Toast::showCommonPresent(QUrl(QString::fromLatin1(sheetUrl)),
                             {{QStringLiteral("controller"), QVariant::fromValue<QObject *>(this)}}, options, this);
    Q_EMIT importSheetRequested();
}

QVariantList VideoSourcesController::parsedSources() const
{
    QVariantList out;
    for (const auto &e : m_list.entries()) {
        const bool script = e.source.isScript();
        // Script rows show their remark as the detail and API rows their address; state is the
        // VideoSourceState number.
        out.append(QVariantMap{{QStringLiteral("name"), e.source.name},
                               {QStringLiteral("api"), e.source.api},
                               {QStringLiteral("detail"), script ? e.source.remark : e.source.api},
                               {QStringLiteral("isScript"), script},
                               {QStringLiteral("state"), int(e.state)}});
    }
    return out;
}

void VideoSourcesController::setImportLock(bool v)
{
    // An equal value returns early, so importSwitchesChanged fires only on a real change.
    if (v == m_importLock)
        return;
    m_importLock = v;
    Q_EMIT importSwitchesChanged();
}

void VideoSourcesController::setImportNoHistory(bool v)
{
    if (v == m_importNoHistory)
        return;
    m_importNoHistory = v;
    Q_EMIT importSwitchesChanged();
}

// ---- subscriptions

void VideoSourcesController::loadSubscriptions()
{
    m_subscriptions.clear();
    // The store is opened, read and closed at once; only the address and the last update time of
    // each record are kept.
    RealmSubscribeSource store;
    const auto all = store.getAll();
    store.close();
    for (const auto &s : all.value)
        m_subscriptions.append({s.url, s.lastUpdateTime});
    Q_EMIT subscribeSourcesChanged();
}

void VideoSourcesController::addOrUpdateSubscribeSource(const QString &url)
{
    // A known url is updated in place with a new time, and a new one is put at the front of the
    // list.
    Subscription record{url, SubscribeSource::nowText()};
    qsizetype at = -1;
    for (qsizetype i = 0; i < m_subscriptions.size(); ++i)
        if (m_subscriptions[i].url == url)
            at = i;
    if (at >= 0)
        m_subscriptions[at] = record;
    else
        m_subscriptions.prepend(record);
    RealmSubscribeSource store;
    SubscribeSourceRealm stored{url, record.lastUpdateTime};
    store.addOrUpdate(stored);
    store.close();
    Q_EMIT subscribeSourcesChanged();
}

void VideoSourcesController::deleteSubscribeSource(const QString &url)
{
    // Removes every in-memory record with this url, then deletes it from the store through a
    // record that carries only the url.
    m_subscriptions.removeIf([&](const Subscription &s) { return s.url == url; });
    RealmSubscribeSource store;
    store.deleteSource(SubscribeSourceRealm{url, {}});
    store.close();
    Q_EMIT subscribeSourcesChanged();
}

QVariantList VideoSourcesController::subscribeSources() const
{
    QVariantList out;
    for (const auto &s : m_subscriptions)
        out.append(QVariantMap{{QStringLiteral("url"), s.url}, {QStringLiteral("lastUpdateTime"), s.lastUpdateTime}});
    return out;
}

QStringList VideoSourcesController::subscriptionUrls() const
{
    QStringList out;
    for (const auto &s : m_subscriptions)
        out << s.url;
    return out;
}

// ---- management page

bool VideoSourcesController::isHidden(const VideoHostSourceRealm &source) const
{
    // A locked source is hidden only while a password exists; without a password, locked rows show
    // their name and remark.
    return source.isLock && PassWordView::hasPassword();
}

QList<VideoHostSourceRealm> VideoSourcesController::selectedSources() const
{
    QList<VideoHostSourceRealm> out;
    const auto all = installed();
    // Keeps the selection order and skips addresses no longer installed. Matching here is exact,
    // not by the address rule.
    for (const auto &api : m_selected)
        for (const auto &s : all)
            if (s.api == api) {
                out.append(s);
                break;
            }
    return out;
}

void VideoSourcesController::setSelectedApis(const QStringList &apis)
{
    m_selected = apis;
    Q_EMIT managerChanged();
}

void VideoSourcesController::setManagerState(int state)
{
    // Returning to none keeps the selection and the button states; entering delete or export mode
    // starts fresh.
    if (state != VideoSourceManagerState::none) {
        // each mode starts with an empty selection and both buttons unused
        m_selected.clear();
        m_lockState = 0;
        m_historyState = 0;
    }
    m_managerState = state;
    Q_EMIT managerChanged();
}

bool VideoSourcesController::allSelected() const
{
    // Export mode compares against HomeController::displaySourcesList(), and the other modes
    // against every installed source; only the sizes are compared.
    const qsizetype reference = m_managerState == VideoSourceManagerState::export_
        ? HomeController::displaySourcesList().size()
        : installed().size();
    return m_selected.size() == reference;
}

void VideoSourcesController::selectAll()
{
    // Acts as a toggle: if the selection size already equals the reference, the selection is
    // emptied; otherwise it is replaced by every reference address.
    const bool clear = allSelected();
    m_selected.clear();
    if (!clear) {
        const auto reference = m_managerState == VideoSourceManagerState::export_ ? HomeController::displaySourcesList()
                                                                                   : installed();
        for (const auto &s : reference)
            m_selected << s.api;
    }
    Q_EMIT managerChanged();
}

QVariantList VideoSourcesController::sourceRows() const
{
    QVariantList out;
    const auto all = installed();
    for (int i = 0; i < all.size(); ++i) {
        const auto &s = all[i];
        // Hidden rows get a numbered placeholder title and no remark; for example, the source at
        // position 2 is titled "源2".
        const bool hidden = isHidden(s);
        out.append(QVariantMap{{QStringLiteral("position"), i},
                               {QStringLiteral("api"), s.api},
                               {QStringLiteral("title"), hidden ? QStringLiteral("源%1").arg(i) : s.name},
                               {QStringLiteral("remark"), hidden ? QString() : s.remark},
                               {QStringLiteral("isLock"), s.isLock},
                               {QStringLiteral("hidden"), hidden},
                               {QStringLiteral("selected"), m_selected.contains(s.api)}});
    }
    return out;
}

void VideoSourcesController::itemClick(int position)
{
    const auto all = installed();
    if (position < 0 || position >= all.size())
        return;
    const auto source = all[position];
    // In normal mode a tap opens the editor, after a password check for locked sources. The row's
    // address is passed as sourceApi, and returning from the editor flips m_cellRefresh and emits
    // managerChanged.
    if (m_managerState == VideoSourceManagerState::none) {
        QPointer<VideoSourcesController> self(this);
        auto openEditor = [self, api = source.api](bool ok) {
            if (!ok || !self)
                return;
            FNavigation::push(QUrl(QString::fromLatin1(editorUrl)), {{QStringLiteral("sourceApi"), api}}, self,
                              [self](const QVariant &) {
                                  if (!self)
                                      return;
                                  self->m_cellRefresh = !self->m_cellRefresh;
                                  Q_EMIT self->managerChanged();
                              });
        };
        if (source.isLock)
            PassWordView::showPassWordView(this, openEditor);
        else
            openEditor(true);
        return;
    }
    // In export mode hidden sources cannot be selected, which keeps them out of the exported text;
    // in delete mode they can be.
    if (m_managerState == VideoSourceManagerState::export_ && isHidden(source))
        return;
    if (m_selected.contains(source.api))
        m_selected.removeAll(source.api);
    else
        m_selected << source.api;
    Q_EMIT managerChanged();
}

void VideoSourcesController::moveToTop(int position)
{
    // Position 0 is already at the top, and out-of-range positions are ignored. moveSource takes
    // the target position first and the moved position second.
    if (position <= 0 || position >= installed().size())
        return;
    homeController()->moveSource(0, position);
    Q_EMIT managerChanged();
}

void VideoSourcesController::moveRow(int from, int dropPosition)
{
    const int n = int(installed().size());
    if (from < 0 || from >= n || dropPosition < 0)
        return;
    // dropPosition is a gap index counted before the row is removed. Dropping row 1 at gap 4 moves
    // it to 3, and dropping row 4 at gap 1 moves it to 1. Gaps next to the row leave it in place.
    int to = dropPosition >= from ? dropPosition - 1 : dropPosition;
    to = qBound(0, to, n - 1);
    if (to == from)
        return;
    homeController()->moveSource(to, from);
    Q_EMIT managerChanged();
}

void VideoSourcesController::changeLock(bool lock)
{
    auto *hc = homeController();
    // Each selected source is copied, changed and written back one at a time; m_cellRefresh is
    // flipped after every batch.
    for (auto s : selectedSources()) {
        s.isLock = lock;
        hc->changeSourceData(s);
    }
    m_cellRefresh = !m_cellRefresh;
    Q_EMIT managerChanged();
}

void VideoSourcesController::changeHistory(bool on)
{
    auto *hc = homeController();
    for (auto s : selectedSources()) {
        // on means history is kept, so noHistory is stored as its inverse.
        s.noHistory = !on;
        hc->changeSourceData(s);
    }
    m_cellRefresh = !m_cellRefresh;
    Q_EMIT managerChanged();
}

void VideoSourcesController::historyButton()
{
    if (m_selected.isEmpty()) {
        Toast::showToast(tr("请选择要修改的源～"));
        return;
    }
    // Presses alternate. At state 0 (just after a mode change) or state 2, history is turned on
    // and the state becomes 1. At state 1, history is turned off and the state becomes 2.
    if (m_historyState == 1) {
        m_historyState = 2;
        changeHistory(false);
    } else {
        m_historyState = 1;
        changeHistory(true);
    }
}

void VideoSourcesController::lockButton()
{
    if (m_selected.isEmpty()) {
        Toast::showToast(tr("请选择要修改的源～"));
        return;
    }
    // Locking needs no password. Unlocking, the press at state 1, asks for it; a false answer
    // changes nothing and leaves the state at 1.
    if (m_lockState == 1) {
        QPointer<VideoSourcesController> self(this);
        PassWordView::showPassWordView(this, [self](bool ok) {
            if (!ok || !self)
                return;
            self->m_lockState = 2;
            self->changeLock(false);
        });
        return;
    }
    m_lockState = 1;
    changeLock(true);
}

void VideoSourcesController::checkButton()
{
    // With nothing selected the check starts at once. Otherwise the user is asked first, because
    // failed sources get added to the selection.
    if (m_selected.isEmpty()) {
        checkExistingSources();
        return;
    }
    QPointer<VideoSourcesController> self(this);
    Toast::showAlert(tr("需要取消当前选中源，是否继续？"), {}, {tr("取消"), tr("确定")}, this,
                     [self](const QVariant &answer) {
                         // Only an explicit answer of 0 stops the check; an invalid answer lets it
                         // go on.
                         if (!self || (answer.isValid() && answer.toInt() == 0))
                             return;
                         self->m_selected.clear();
                         Q_EMIT self->managerChanged();
                         self->checkExistingSources();
                     });
}

void VideoSourcesController::deleteButton()
{
    QPointer<VideoSourcesController> self(this);
    Toast::showAlert(tr("确定删除？"), {}, {tr("取消"), tr("确定")}, this, [self](const QVariant &answer) {
        // Unlike the check prompt, deletion needs the explicit answer 1.
        if (self && answer.isValid() && answer.toInt() == 1)
            self->deleteSources();
    });
}

void VideoSourcesController::checkExistingSources()
{
    Toast::showHud(tr("检测中"), QStringLiteral("jcz"));
    m_checkAll = m_checkSuccess = m_checkError = 0;
    QList<VideoHostSourceRealm> toCheck;
    // Only sources without script code are checked; script sources are skipped.
    for (const auto &s : installed())
        if (s.code.isEmpty())
            toCheck.append(s);
    // Set before any request. With 3 sources, the finish runs after every reply but acts only once
    // success plus error reach 3, for example 2 + 1.
    m_checkAll = int(toCheck.size());
    if (toCheck.isEmpty()) {
        // With nothing to check, zeros pass the count test, so the HUD is dismissed and the
        // all-usable toast is shown.
        _checkExistingSourcesFinsh(0, 0, 0);
        return;
    }
    for (const auto &s : toCheck) {
        HttpRequestArgs args;
        args.options = Http::checkOptions(std::nullopt);
        args.isShowErrorToast = false;
        const QString api = s.api;
        Http::share()->request(api, args, this, [this, api](const HttpResult &r) {
            if (hasBody(r)) {
                ++m_checkSuccess;
            } else {
                ++m_checkError;
                // Failed addresses join the selection without duplicates, so a following delete or
                // lock change acts on them.
                if (!m_selected.contains(api))
                    m_selected << api;
                Q_EMIT managerChanged();
            }
            _checkExistingSourcesFinsh(m_checkAll, m_checkSuccess, m_checkError);
        });
    }
}

void VideoSourcesController::_checkExistingSourcesFinsh(int all, int success, int error)
{
    if (all != success + error)
        return;
    Toast::dismiss(QStringLiteral("jcz"));
    Q_EMIT checkFinished(all, success, error);
    if (error > 0) {
        // The @all, @success and @error markers in the translated text are filled by replace()
        // rather than arg().
        const QString title = tr("共检测 @all 条，成功 @success 条，失败 @error 条。已选中失败的源。")
                                  .replace(QStringLiteral("@all"), QString::number(all))
                                  .replace(QStringLiteral("@success"), QString::number(success))
                                  .replace(QStringLiteral("@error"), QString::number(error))
            + QStringLiteral("\n") + tr("因网络原因可能存在误判。");
        Toast::showAlert(title, {}, {tr("确定")}, this, [](const QVariant &) {});
    } else {
        Toast::showToast(tr("检测完成，所有源都可使用"));
    }
}

QString VideoSourcesController::exportText() const
{
    // Only selected sources are exported, each through toExportJson, as a JSON array indented by
    // two spaces.
    Json array = Json::array();
    for (const auto &s : selectedSources())
        array.push_back(VideoHostSource::toExportJson(s));
    // kept as written: stripping backslashes would break escaped quotes
    return QString::fromStdString(array.dump(2));
}

bool VideoSourcesController::exportSources(const QUrl &file)
{
    // QSaveFile replaces the target only on commit, so a failed open, write or commit leaves any
    // existing file unchanged.
    QSaveFile out(file.isLocalFile() ? file.toLocalFile() : file.toString());
    if (!out.open(QIODevice::WriteOnly) || out.write(exportText().toUtf8()) < 0 || !out.commit()) {
        Toast::showTopToast(tr("导出失败") + QStringLiteral("，") + out.errorString());
        return false;
    }
    return true;
}

void VideoSourcesController::deleteSources()
{
    auto *hc = homeController();
    // Deletes what selectedSources resolves and then empties the selection, so addresses that are
    // no longer installed are simply dropped.
    for (const auto &s : selectedSources())
        hc->deleteSource(s);
    m_selected.clear();
    Q_EMIT managerChanged();
}
