#pragma once
// The real application window (Main.qml with its navigator, home page and
// overlay layer) in a temporary documents folder, for tests that drive the
// player inside it. The current source is a local fake that answers with an
// empty catalogue, so the home page never reaches out.
#include "fake_http_server.h"
#include "test_support.h"

#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QSizeF>
#include <memory>

class AppWindow
{
public:
    AppWindow();
    ~AppWindow();

    // Seeds the settings (not a television, welcome already shown), loads and shows the window.
    bool start(const QSize &size = QSize(640, 480));
    QQuickWindow *window() const { return m_window; }
    QQmlEngine *engine() const { return m_engine.get(); }

    // Visible items with this object name, in tree order.
    QList<QQuickItem *> visibleNamed(const QString &name) const;
    QQuickItem *visible(const QString &name) const { return visibleNamed(name).value(0); }
    // A left click at the middle of the item (or at `at`, in item coordinates).
    void click(QQuickItem *item) const;
    void click(QQuickItem *item, const QPointF &at) const;
    // A key press and release on the window, once it is active and an item has the
    // keyboard (without a window manager a full-screen switch can leave it inactive).
    bool key(Qt::Key key) const;
    // Presses inside the item, moves by `by` in small steps and releases there.
    void drag(QQuickItem *item, const QPointF &from, const QPointF &by, int steps = 12) const;

    QImage grab() const { return m_window->grabWindow(); }
    // Where a picture of `video` size lands inside `surface` when contained, in window pixels.
    static QRectF containedRect(QQuickItem *surface, const QSizeF &video);

private:
    std::unique_ptr<TestSupport::TempDocuments> m_docs;
    FakeHttpServer m_catalogue;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
};

// The two-colour pictures of PlayerFixtures: red above, blue below.
bool isRed(QRgb c);
bool isBlue(QRgb c);
// Red at the upper quarter and blue at the lower quarter of `rect`, at 70 % of its width
// (clear of the overlay's centred skip buttons and its side column).
bool showsTwoColours(const QImage &image, const QRectF &rect, QString *seen = nullptr);
