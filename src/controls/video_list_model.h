#pragma once
#include <QAbstractListModel>
#include <QQmlEngine>
#include <QVariantMap>

// The videos of a grid, each as its JSON map (vod_id, vod_name, vod_pic, ... and host).
// Appending keeps the rows already shown, so a grid keeps its scroll offset.
class VideoListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by a controller")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Roles { VideoRole = Qt::UserRole + 1, NameRole };
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_items.size()); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_items.size()); }
    Q_INVOKABLE QVariantMap get(int row) const { return row >= 0 && row < m_items.size() ? m_items[row] : QVariantMap(); }
    const QList<QVariantMap> &items() const { return m_items; }
    void reset(const QList<QVariantMap> &items);
    void append(const QList<QVariantMap> &items);
    void clear() { reset({}); }

Q_SIGNALS:
    void countChanged();

private:
    QList<QVariantMap> m_items;
};
