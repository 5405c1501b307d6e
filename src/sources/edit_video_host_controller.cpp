/*
 * Edits one installed source, found by the address it had when the editor opened. onInit copies
 * that record's fields into the editable properties. save finds the record again and updates it in
 * place when the address is unchanged; otherwise it checks the new address and replaces the record
 * at the same position.
 */
#include "sources/edit_video_host_controller.h"

#include "base/toast.h"
#include "sources/home_controller.h"
#include "sources/settings_access.h"
#include "sources/source_address.h"

void EditVideoHostController::onInit()
{
    FController::onInit();
    for (const auto &s : getOrPutController<HomeController>()->sourceList())
        if (s.api == m_originalApi) {
            m_source = VideoHostSource::copyWith(s);
            m_found = true;
            break;
        }
    // When no record matched, these come from a default source and found stays false.
    m_name = m_source.name;
    m_api = m_source.api;
    m_remark = m_source.remark;
    m_webSite = m_source.webSite;
    m_userAgent = m_source.userAgent;
    m_isLock = m_source.isLock;
    m_noHistory = m_source.noHistory;
}

bool EditVideoHostController::save()
{
    auto *hc = getOrPutController<HomeController>();
    const auto all = hc->sourceList();
    int position = -1;
    for (int i = 0; i < all.size(); ++i)
        if (all[i].api == m_originalApi) {
            position = i;
            break;
        }
    if (position < 0)
        return false; // removed while the editor was open
    VideoHostSourceRealm edited = VideoHostSource::copyWith(all[position]);
    edited.name = m_name;
    edited.api = m_api.trimmed();
    edited.remark = m_remark;
    edited.webSite = m_webSite;
    edited.userAgent = m_userAgent;
    edited.isLock = m_isLock;
    edited.noHistory = m_noHistory;
    if (edited.api == m_originalApi) {
        hc->changeSourceData(edited);
        return true;
    }
    if (edited.api.isEmpty()) {
        Toast::showTopToast(tr("请输入完整信息"));
        return false;
    }
    for (int i = 0; i < all.size(); ++i)
        if (i != position && SourceAddress::same(all[i].api, edited.api)) {
            Toast::showToast(tr("已有相同地址的视频源") + QStringLiteral("：") + edited.api);
            return false;
        }
    // a new address: the record under the old one is replaced in its place
    const bool wasCurrent = SettingsAccess::currentSourceApi() == m_originalApi;
    // Deleting and then adding puts the new record last, so it is moved back afterwards. Example:
    // editing position 1 of 5 leaves it at 4 after the add, and moveSource(1, 4) returns it to 1.
    hc->deleteSource(all[position]);
    hc->addSource(edited, false);
    const int last = int(hc->sourceList().size()) - 1;
    if (last != position)
        hc->moveSource(position, last);
    if (wasCurrent)
        SettingsAccess::setCurrentSource(edited);
    // Later saves then look up the record by its new address.
    m_originalApi = edited.api;
    return true;
}
