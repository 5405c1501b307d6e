/*
 * Implements AppWindow. start serves an empty catalogue from a local fake server and writes
 * settings that point at it. It then builds the QML engine with storage installed, waits for the
 * settings to load, loads Main.qml and shows the window until the home pages are visible,
 * returning false at the first step that fails. The other helpers send mouse and key events at
 * scene points mapped from items, and showsTwoColours samples a window grab for the two-colour
 * fixture.
 */
#include "app_window.h"

#include "base/navigation.h"
#include "quick_items.h"
#include "storage/setting_controller.h"
#include "storage/setting_realm.h"
#include "storage/storage_init.h"

#include <QCoreApplication>
#include <QTest>

AppWindow::AppWindow() = default;

AppWindow::~AppWindow()
{
    m_engine.reset();
}

bool AppWindow::start(const QSize &size)
{
    // start stores this as the current version, which keeps the welcome sheet from showing.
    if (QCoreApplication::applicationVersion().isEmpty())
        QCoreApplication::setApplicationVersion(QStringLiteral("0.0.1"));
    m_docs = std::make_unique<TestSupport::TempDocuments>();
    if (!m_catalogue.listen())
        return false;
    // Every path answers with the same empty catalogue.
    m_catalogue.routePrefix(QStringLiteral("/"), [](const FakeHttpServer::Request &) {
        return FakeHttpServer::json(R"({"code":1,"class":[],"list":[],"total":0})");
    });

    SettingRealm setting = SettingModel::defaultSetting();
    setting.currentSource = VideoHostSourceRealm(m_catalogue.url(QStringLiteral("/api.php/provide/vod/")),
                                                 QStringLiteral("本地测试源"));
    setting.isTV = false;
    setting.currentVersion = QCoreApplication::applicationVersion();
    // Written before SettingController is created, so it loads these values.
    if (!RealmSetting().updateSetting(setting).ok())
        return false;

    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    installStorage(m_engine.get());
    SettingController::instance();
    if (!TestSupport::waitFor([] { return SettingController::instance()->isLoaded(); }, 5000))
        return false;

    m_engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Vorna/App/Main.qml")));
    if (m_engine->rootObjects().isEmpty())
        return false;
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
    if (!m_window)
        return false;
    FF::setWindow(m_window);
    m_window->resize(size);
    m_window->show();
    m_window->requestActivate();
    if (!QTest::qWaitForWindowExposed(m_window))
        return false;
    // Ready once the home pages are visible, within 5 seconds.
    return TestSupport::waitFor([this] { return !visibleNamed(QStringLiteral("homePages")).isEmpty(); }, 5000);
}

QList<QQuickItem *> AppWindow::visibleNamed(const QString &name) const
{
    return m_window ? TestSupport::visibleNamed(m_window->contentItem(), name) : QList<QQuickItem *>();
}

void AppWindow::click(QQuickItem *item) const
{
    if (!item) {
        qWarning("click: no such item");
        return;
    }
    click(item, QPointF(item->width() / 2, item->height() / 2));
}

bool AppWindow::key(Qt::Key key) const
{
    m_window->requestActivate();
    if (!TestSupport::waitFor([this] { return m_window->isActive() && m_window->activeFocusItem(); }, 15000)) {
        qWarning("key: window active %d, focus item %p", int(m_window->isActive()),
                 static_cast<void *>(m_window->activeFocusItem()));
        return false;
    }
    QTest::keyClick(m_window, key);
    return true;
}

void AppWindow::click(QQuickItem *item, const QPointF &at) const
{
    if (!item) {
        qWarning("click: no such item");
        return;
    }
    QTest::mouseClick(m_window, Qt::LeftButton, {}, item->mapToScene(at).toPoint());
}

void AppWindow::drag(QQuickItem *item, const QPointF &from, const QPointF &by, int steps) const
{
    // Moves in equal fractions of by: a drag by (150, 60) in 12 steps moves (12.5, 5) per step,
    // each after a 16 ms delay, then releases at start plus by.
    const QPointF start = item->mapToScene(from);
    QTest::mousePress(m_window, Qt::LeftButton, {}, start.toPoint());
    for (int i = 1; i <= steps; ++i) {
        QTest::mouseMove(m_window, (start + by * (double(i) / steps)).toPoint(), 16);
    }
    QTest::mouseRelease(m_window, Qt::LeftButton, {}, (start + by).toPoint(), 16);
}

QRectF AppWindow::containedRect(QQuickItem *surface, const QSizeF &video)
{
    const QRectF box = surface->mapRectToScene(QRectF(0, 0, surface->width(), surface->height()));
    if (video.isEmpty())
        return box;
    // For example, a 640×360 video in a 400×400 box fits to 400×225, centred 87.5 pixels below the
    // box's top.
    const QSizeF fitted = video.scaled(box.size(), Qt::KeepAspectRatio);
    return QRectF(box.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
}

bool isRed(QRgb c) { return qRed(c) > 150 && qBlue(c) < 100 && qGreen(c) < 100; }
bool isBlue(QRgb c) { return qBlue(c) > 150 && qRed(c) < 100 && qGreen(c) < 100; }

bool showsTwoColours(const QImage &image, const QRectF &rect, QString *seen)
{
    // The grab is in physical pixels, so logical coordinates are scaled by the device pixel ratio.
    const qreal dpr = image.devicePixelRatio();
    const int x = int((rect.left() + rect.width() * 0.7) * dpr);
    const QRgb top = image.pixel(x, int((rect.top() + rect.height() * 0.25) * dpr));
    const QRgb bottom = image.pixel(x, int((rect.top() + rect.height() * 0.75) * dpr));
    if (seen)
        *seen = QStringLiteral("%1 %2").arg(top, 8, 16, QLatin1Char('0')).arg(bottom, 8, 16, QLatin1Char('0'));
    return isRed(top) && isBlue(bottom);
}
