#pragma once
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <functional>

// Base of every controller kept in the registry.
class FController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("controllers come from the registry")
public:
    explicit FController(QObject *parent = nullptr);
    ~FController() override;
    // Overrides call the base first.
    virtual void onInit() {}
    // Overrides call the base last.
    virtual void onClose() {}
    quint64 serial() const { return m_serial; }
    int ownerPage() const { return m_ownerPage; }

private:
    friend class ControllerRegistry;
    quint64 m_serial;
    int m_ownerPage = 0;
    bool m_closed = false;
};

// Controllers by type name and tag. A controller belongs to the page on top of
// the navigator when it registers; removing that page deletes it after onClose.
class ControllerRegistry : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Controllers)
    QML_SINGLETON
public:
    using Factory = std::function<FController *()>;

    static ControllerRegistry *instance();
    static ControllerRegistry *create(QQmlEngine *, QJSEngine *);

    FController *find(const QString &type, const QString &tag = {}) const;
    FController *put(const QString &type, const QString &tag, FController *controller);
    // Deletes one controller explicitly (runs onClose).
    void remove(const QString &type, const QString &tag = {});
    void pageRemoved(int pageId);
    // Deletes everything; used at shutdown and between tests.
    void clear();
    int count() const { return int(m_items.size()); }

    // Factories by type name, so that QML views can get their controllers.
    static void registerFactory(const QString &type, Factory factory);
    Q_INVOKABLE QObject *get(const QString &type, const QString &tag = QString());
    Q_INVOKABLE bool has(const QString &type, const QString &tag = QString()) const { return find(type, tag); }

private:
    ControllerRegistry() = default; // QML must use create(), not a second instance
    static QString key(const QString &type, const QString &tag) { return type + QChar(0x1f) + tag; }
    void closeAndDelete(FController *c);
    QHash<QString, QPointer<FController>> m_items;
};

template <typename T>
T *getOrPutController(const std::function<T *()> &factory, const QString &tag = {})
{
    auto *registry = ControllerRegistry::instance();
    const QString type = QString::fromLatin1(T::staticMetaObject.className());
    if (auto *existing = registry->find(type, tag))
        return static_cast<T *>(existing);
    T *created = factory();
    return static_cast<T *>(registry->put(type, tag, created));
}

template <typename T>
T *getOrPutController(const QString &tag = {})
{
    return getOrPutController<T>([] { return new T; }, tag);
}

template <typename T>
T *findController(const QString &tag = {})
{
    return static_cast<T *>(ControllerRegistry::instance()->find(QString::fromLatin1(T::staticMetaObject.className()), tag));
}

// Makes a controller type reachable from QML through Controllers.get("<Type>", tag).
template <typename T>
void registerControllerFactory()
{
    ControllerRegistry::registerFactory(QString::fromLatin1(T::staticMetaObject.className()),
                                        [] { return static_cast<FController *>(new T); });
}
