#pragma once
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantMap>

// What a player plays. Every creator sets all fields.
struct PlayUrlModel
{
    Q_GADGET
    QML_VALUE_TYPE(playUrlModel)
    Q_PROPERTY(QString url MEMBER url)
    Q_PROPERTY(QString vodName MEMBER vodName)
    Q_PROPERTY(QString progressKey MEMBER progressKey)
    Q_PROPERTY(bool canFilterAd MEMBER canFilterAd)
    Q_PROPERTY(QString localPath MEMBER localPath)
    Q_PROPERTY(bool isLive MEMBER isLive)
    Q_PROPERTY(QVariantMap headers MEMBER headers)
public:
    QString url;
    QString vodName;
    QString progressKey;
    bool canFilterAd = false;
    QString localPath;
    bool isLive = false;
    QVariantMap headers;

    static PlayUrlModel fromVariant(const QVariantMap &map);
    QVariantMap toVariant() const;
    // Header names and values as text; entries without a name are dropped.
    QList<QPair<QString, QString>> headerFields() const;
    bool operator==(const PlayUrlModel &other) const = default;
};
Q_DECLARE_METATYPE(PlayUrlModel)
