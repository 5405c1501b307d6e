#pragma once
#include <QJSValue>
#include <QObject>
#include <QQmlEngine>
#include <QString>

// What the source pages reach from QML: their controllers, the two sheets of
// the category page and the lock pad.
class SourcesViews : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static SourcesViews *instance();
    static SourcesViews *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE QObject *sourcesController();
    Q_INVOKABLE QObject *singleSourceController();
    // The editor's controller for the installed source with this address (as it was when opened).
    Q_INVOKABLE QObject *editController(const QString &api);
    Q_INVOKABLE QObject *homeController();
    Q_INVOKABLE bool hasPassword() const;
    // callback(bool)
    Q_INVOKABLE void showPassWordView(bool isSet, const QString &title, const QJSValue &callback);
    Q_INVOKABLE void pushSourcesPage();
    Q_INVOKABLE void pushSingleSourcePage();

private:
    SourcesViews() = default; // QML must use create(), not a second instance
};
