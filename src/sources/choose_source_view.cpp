/*
 * Presents the source-picker and category sheets, and backs the picker's QML with one SourcePicker
 * singleton. Rows come from HomeController's shared display list, and the current row comes from
 * the address kept in the settings. pick, editWebSite and toggleLocked write back through
 * SettingsAccess or HomeController. HomeController's list and lock signals and any setting change
 * all end in the single changed signal, which refreshes all three properties.
 */
#include "sources/choose_source_view.h"

#include "base/navigation.h"
#include "base/toast.h"
#include "sources/home_controller.h"
#include "sources/password_view.h"
#include "sources/settings_access.h"
#include "storage/setting_controller.h"

#include <QPointer>
#include <QUrl>

namespace ChooseSourceView {
void show()
{
    Toast::CommonPresentOptions options;
    options.leftTitle = QStringLiteral("源列表");
    options.topRightView = QUrl(QString::fromLatin1(actionsUrl));
    // The tag lets pick and openManagement dismiss this sheet later.
    options.tag = QString::fromLatin1(sheetTag);
    Toast::showCommonPresent(QUrl(QString::fromLatin1(bodyUrl)), {}, options);
}
} // namespace ChooseSourceView

namespace ChooseClassView {
void showCategoryView()
{
    Toast::CommonPresentOptions options;
    options.tag = QStringLiteral("chooseClass");
    Toast::showCommonPresent(QUrl(QString::fromLatin1(bodyUrl)), {}, options);
}
} // namespace ChooseClassView

SourcePicker::SourcePicker() = default;

SourcePicker *SourcePicker::instance()
{
    // Created once and never deleted. watch runs on every call, so the connections come back after
    // a HomeController is destroyed.
    static SourcePicker *one = new SourcePicker;
    one->watch();
    return one;
}

SourcePicker *SourcePicker::create(QQmlEngine *, QJSEngine *)
{
    auto *one = instance();
    // Keeps the QML engine from deleting the shared object when it drops its reference.
    QJSEngine::setObjectOwnership(one, QJSEngine::CppOwnership);
    return one;
}

void SourcePicker::watch()
{
    // Guards against connecting twice, which would fire changed several times per change.
    if (m_watching)
        return;
    m_watching = true;
    auto *hc = getOrPutController<HomeController>();
    connect(hc, &HomeController::displaySourcesChanged, this, &SourcePicker::changed);
    connect(hc, &HomeController::showLockedChanged, this, &SourcePicker::changed);
    connect(static_cast<SettingController *>(SettingsAccess::notifier()), &SettingController::settingChanged, this,
            &SourcePicker::changed);
    // the home controller may be replaced in tests; watch again then
    connect(hc, &QObject::destroyed, this, [this] { m_watching = false; });
}

QVariantList SourcePicker::rows() const
{
    QVariantList out;
    for (const auto &s : HomeController::displaySourcesList())
        out.append(QVariantMap{{QStringLiteral("api"), s.api},
                               {QStringLiteral("name"), s.name},
                               {QStringLiteral("webSite"), s.webSite},
                               {QStringLiteral("remark"), s.remark},
                               {QStringLiteral("isScript"), s.isScript()}});
    return out;
}

int SourcePicker::currentRow() const
{
    const QString current = SettingsAccess::currentSourceApi();
    const auto list = HomeController::displaySourcesList();
    // This is an exact text comparison, so an address stored in another form gives -1.
    for (int i = 0; i < list.size(); ++i)
        if (list[i].api == current)
            return i;
    return -1;
}

bool SourcePicker::showLocked() const
{
    return getOrPutController<HomeController>()->showLocked();
}

void SourcePicker::pick(int row)
{
    const auto list = HomeController::displaySourcesList();
    // Out-of-range rows, for example from a stale QML model, are ignored.
    if (row < 0 || row >= list.size())
        return;
    SettingsAccess::setCurrentSource(list[row]);
    Toast::dismiss(QString::fromLatin1(ChooseSourceView::sheetTag));
    Q_EMIT changed();
}

void SourcePicker::editWebSite(int row)
{
    const auto list = HomeController::displaySourcesList();
    if (row < 0 || row >= list.size())
        return;
    // A copy is taken now. The dialog edits it, and changeSourceData finds the installed record by
    // its unchanged address.
    auto source = list[row];
    Toast::showInputDialog(tr("请输入网站主页"), tr("当视频站主页无法访问时，可以替换主页。\n修改后请重启应用。"), this,
                           [source](const QVariant &answer) mutable {
                               const QString text = answer.toString();
                               // A cancelled dialog or empty text leaves the source alone.
                               if (!answer.isValid() || text.isEmpty())
                                   return;
                               source.webSite = text;
                               getOrPutController<HomeController>()->changeSourceData(source);
                           });
}

void SourcePicker::toggleLocked()
{
    auto *hc = getOrPutController<HomeController>();
    // Going back from locked sources to unlocked ones needs no password.
    if (hc->showLocked()) {
        hc->toggleDisplaySource();
        Q_EMIT changed();
        return;
    }
    // The pad answers later, and the guard skips the signal if the picker is gone by then.
    QPointer<SourcePicker> self(this);
    PassWordView::showPassWordView(this, [self](bool ok) {
        if (!ok || !self)
            return;
        getOrPutController<HomeController>()->toggleDisplaySource();
        Q_EMIT self->changed();
    });
}

void SourcePicker::openManagement()
{
    Toast::dismiss(QString::fromLatin1(ChooseSourceView::sheetTag));
    FNavigation::push(QUrl(QStringLiteral("qrc:/qt/qml/Vorna/Sources/VideoSourcesView.qml")));
}
