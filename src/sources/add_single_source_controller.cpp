/*
 * Tests one source typed into the form and installs it. saveSource trims the address. An address
 * ending in ".json" goes to the source-list import, and a non-web address is rejected. Any other
 * address is fetched once, and the test passes only for a successful, non-empty answer whose data
 * holds a non-empty "class" array. Only then is the source handed to HomeController and the page
 * popped.
 */
#include "sources/add_single_source_controller.h"

#include "base/event_bus.h"
#include "base/http.h"
#include "base/navigation.h"
#include "base/toast.h"
#include "sources/home_controller.h"
#include "sources/source_address.h"
#include "sources/video_sources_controller.h"
#include "storage/video_host_source.h"

#include <QPointer>

void AddSingleSourceController::onClose()
{
    // Removes the handler on the "qrInputServer" event when the form closes.
    EventBus::off(QStringLiteral("qrInputServer"));
    FGetxController::onClose();
}

bool AddSingleSourceController::answerHasCategories(const Json &data)
{
    Json doc = data;
    // The answer may come as raw text, which is parsed without exceptions, so bad text becomes a
    // discarded value and fails. Example: {"class":[{...}]} passes, while {"class":[]} fails.
    if (data.is_string()) {
        doc = Json::parse(data.get<std::string>(), nullptr, false);
        if (doc.is_discarded())
            return false;
    }
    if (!doc.is_object())
        return false;
    const auto it = doc.find("class");
    return it != doc.end() && it->is_array() && !it->empty();
}

void AddSingleSourceController::saveSource()
{
    if (m_name.isEmpty() || m_url.isEmpty()) {
        Toast::showTopToast(tr("请输入完整信息"));
        return;
    }
    setUrl(m_url.trimmed());
    if (m_url.endsWith(QLatin1String(".json"))) {
        Toast::showToast(tr("检测为源列表"));
        getOrPutController<VideoSourcesController>()->addGroupSources(m_url);
        return;
    }
    if (!SourceAddress::isWebAddress(m_url)) {
        Toast::showNotice(tr("资源测试失败，添加失败～"), false);
        Q_EMIT saved(false);
        return;
    }
    Toast::showHud(tr("资源测试中..."), QStringLiteral("zycsz"));
    HttpRequestArgs args;
    args.isShowErrorToast = false;
    // The address is copied when the request is sent, but the name and flags are read from the
    // form only when the answer arrives.
    const QString url = m_url;
    Http::get(url, args, this, [this, url](const HttpResult &r) {
        Toast::dismiss(QStringLiteral("zycsz"));
        const bool passed = r.response && r.response->isSuccess() && !r.response->body.isEmpty()
            && answerHasCategories(r.response->data);
        if (!passed) {
            Toast::showNotice(tr("资源测试失败，添加失败～"), false);
            Q_EMIT saved(false);
            return;
        }
        VideoHostSourceRealm source(url, m_name);
        source.isLock = m_isLock;
        source.noHistory = m_noHistory;
        if (!getOrPutController<HomeController>()->addSource(source, m_putFirst)) {
            Q_EMIT saved(false); // the address is installed already; the list says so
            return;
        }
        Toast::showNotice(tr("资源测试成功，添加成功！"), true);
        Q_EMIT saved(true);
        FNavigation::pop();
    });
}
