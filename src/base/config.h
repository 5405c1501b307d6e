#pragma once
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <utility>

// Global paths, flags and word lists. Everything is static; the observable
// landscape flag is carried by the QML singleton ConfigState.
class Config
{
public:
    static QString documentsPath;
    static constexpr bool isDebug = false;

    static bool isLandscape();
    static void setLandscape(bool landscape);

    // <documents>/realm/<name>/<name>.realm, created (empty) when absent.
    static QString createRealmPath(const QString &name);
    static bool isBanClass(const QString &name);
    static std::pair<QString, QString> errorLogAesKey();

    static const QStringList matchSearchContainsList;
    static const QStringList matchSearchEndList;
    static const QStringList matchResultContainsList;
    static const QStringList matchJuJiList;
};

class ConfigState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isLandscape READ isLandscape NOTIFY isLandscapeChanged)
public:
    static ConfigState *instance();
    static ConfigState *create(QQmlEngine *, QJSEngine *);
    bool isLandscape() const { return m_landscape; }
    void setLandscape(bool v);
Q_SIGNALS:
    void isLandscapeChanged();

private:
    ConfigState() = default;
    bool m_landscape = false;
};
