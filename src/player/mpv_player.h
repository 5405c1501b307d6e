#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <memory>

struct mpv_handle;

// Owns the engine handle; shared with the video renderer so that the render
// context is freed before the engine goes.
class MpvCore
{
public:
    explicit MpvCore(mpv_handle *handle) : m_handle(handle) {}
    ~MpvCore();
    MpvCore(const MpvCore &) = delete;
    MpvCore &operator=(const MpvCore &) = delete;
    mpv_handle *handle() const { return m_handle; }

private:
    mpv_handle *m_handle;
};

// One engine player: options, commands, and its events on the owner's thread.
class MpvPlayer : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        bool headless = false; // no video or audio output (tests, tools)
        bool hardwareDecoding = true;
    };

    explicit MpvPlayer(const Options &options, QObject *parent = nullptr);
    ~MpvPlayer() override;

    bool isValid() const { return bool(m_core); }
    bool isHeadless() const { return m_options.headless; }
    std::shared_ptr<MpvCore> core() const { return m_core; }
    mpv_handle *handle() const { return m_core ? m_core->handle() : nullptr; }

    // 0 or a negative engine error code.
    int setPropertyString(const QString &name, const QString &value);
    int setPropertyFlag(const QString &name, bool value);
    int setPropertyDouble(const QString &name, double value);
    int setPropertyStringList(const QString &name, const QStringList &values);
    int command(const QStringList &args);
    void commandAsync(const QStringList &args);
    double propertyDouble(const QString &name, double fallback = 0) const;
    qint64 propertyInt(const QString &name, qint64 fallback = 0) const;
    QString propertyString(const QString &name) const;
    static QString errorText(int code);

    // Stops event delivery and releases the handle (the engine ends once the renderer lets go too).
    void dispose();

Q_SIGNALS:
    void propertyChanged(const QString &name, const QVariant &value);
    void logMessage(const QString &prefix, const QString &level, const QString &text);
    void fileLoaded();
    void playbackRestarted();
    void endFile(int reason, int error);
    void shutdown();

private:
    void drain();
    static void wakeup(void *self);
    Options m_options;
    std::shared_ptr<MpvCore> m_core;
    std::atomic<bool> m_pending{false};
};
