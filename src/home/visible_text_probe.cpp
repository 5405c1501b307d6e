/*
 * Prints the texts a Quick window shows to standard output, once for each swapped frame that
 * changes them. installIfAsked creates a probe parented to the window, but only when the
 * environment variable is set. The probe walks the item tree after every frame swap. collect
 * recurses through all children. It keeps the non-empty text of QQuickText items whose scene
 * rectangle meets the window rectangle and whose whole ancestor chain is visible and not nearly
 * transparent.
 */
#include "home/visible_text_probe.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {
// Milliseconds since this process started (from /proc), so the figure covers the whole start-up.
qint64 sinceProcessStartMs()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The command name may contain spaces or ')', so splitting starts two characters past the last
    // ')'.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // field 22 of the line is the 20th after the command name
    const double startTicks = fields.value(19).toDouble();
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
    // Start ticks are divided by ticks per second and taken from the boot-time clock; e.g. 500
    // ticks at 100 per second is 5000 ms after boot.
    return qint64(nowMs - startTicks * 1000.0 / double(sysconf(_SC_CLK_TCK)));
}

bool shown(QQuickItem *item)
{
    for (QQuickItem *p = item; p; p = p->parentItem()) {
        // Opacity at or below 0.01 counts as hidden, for the item and every ancestor.
        if (!p->isVisible() || p->opacity() <= 0.01)
            return false;
    }
    return true;
}

void collect(QQuickItem *item, const QRectF &view, QStringList &out)
{
    for (QQuickItem *c : item->childItems()) {
        if (!c->isVisible() || c->opacity() <= 0.01)
            continue;
        if (c->inherits("QQuickText")) {
            const QString text = c->property("text").toString();
            const QRectF box = c->mapRectToScene(QRectF(0, 0, c->width(), c->height()));
            if (!text.isEmpty() && box.intersects(view) && shown(c))
                out.append(text);
        }
        collect(c, view, out);
    }
}
} // namespace

void VisibleTextProbe::installIfAsked(QQuickWindow *window)
{
    if (!window || !qEnvironmentVariableIsSet("VORNA_PRINT_VISIBLE_TEXTS"))
        return;
    new VisibleTextProbe(window);
}

VisibleTextProbe::VisibleTextProbe(QQuickWindow *window)
    : QObject(window)
    , m_window(window)
{
    // Queued, so frame runs from the probe's event loop rather than in the emitting context.
    connect(window, &QQuickWindow::frameSwapped, this, &VisibleTextProbe::frame, Qt::QueuedConnection);
}

QStringList VisibleTextProbe::visibleTexts(QQuickWindow *window)
{
    QStringList out;
    if (window)
        collect(window->contentItem(), QRectF(0, 0, window->width(), window->height()), out);
    return out;
}

void VisibleTextProbe::frame()
{
    const QStringList texts = visibleTexts(m_window);
    // An unchanged list prints nothing, so lines appear only when the visible text changes.
    if (texts == m_last)
        return;
    m_last = texts;
    const QByteArray json = QJsonDocument(QJsonArray::fromStringList(texts)).toJson(QJsonDocument::Compact);
    printf("vorna-visible-texts %lld %s\n", static_cast<long long>(sinceProcessStartMs()),
           json.constData());
    fflush(stdout);
}
