#pragma once
#include <QHash>
#include <QList>
#include <QLocale>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QQmlEngine>
#include <QString>
#include <QTranslator>
#include <QVariant>

// The two translation tables (zh_CN, zh_TW) keyed by the simplified wording.
// Installed as a translator, so qsTr in QML and tr in C++ both look up here.
class TransMessages : public QTranslator
{
    Q_OBJECT
public:
    using Table = QHash<QString, QString>;
    using Params = QList<QPair<QString, QString>>;

    static TransMessages *instance();

    // locale name -> table, in installation order (zh_CN, then zh_TW)
    static const QList<QPair<QString, Table>> &keys();
    static QString fallbackLocale() { return QStringLiteral("zh_CN"); }

    // The lookup for one locale name ("zh_TW", "en_US"); an empty name gives the key.
    static QString lookup(const QString &key, const QString &localeName);
    // Replaces "@name" by its value, name by name in order.
    static QString fill(QString text, const Params &params);
    // Lookup under the current locale, then the placeholders.
    static QString tr(const QString &key, const Params &params = {});

    QString localeName() const { return m_locale; }
    // Changes the locale of every later lookup and asks the views to translate again.
    void setLocaleName(const QString &name);
    // Installs the tables once into the application.
    void install(const QLocale &locale);

    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }

Q_SIGNALS:
    void localeChanged();

private:
    TransMessages();
    QString m_locale;
    bool m_installed = false;
};

// QML side: placeholders after qsTr, and the current locale.
class Trans : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString locale READ locale NOTIFY localeChanged)
public:
    static Trans *create(QQmlEngine *, QJSEngine *);
    QString locale() const { return TransMessages::instance()->localeName(); }
    // `translated` is the qsTr result; `params` a JS object whose keys are the names.
    Q_INVOKABLE QString fill(const QString &translated, const QJSValue &params) const;
    Q_INVOKABLE QString tr(const QString &key, const QJSValue &params) const;
    Q_INVOKABLE void setLocale(const QString &name) { TransMessages::instance()->setLocaleName(name); }
Q_SIGNALS:
    void localeChanged();

private:
    Trans();
};
