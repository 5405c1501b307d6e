/*
 * Serves a list of video maps to QML views: reset replaces all rows, while append adds rows at the
 * end so existing delegates stay; both emit countChanged after the model signals.
 */
#include "controls/video_list_model.h"

QVariant VideoListModel::data(const QModelIndex &index, int role) const
{
    // Negative rows already fail isValid, so only the upper bound needs a check.
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    const QVariantMap &v = m_items[index.row()];
    switch (role) {
    case VideoRole:
        return v;
    case NameRole:
    case Qt::DisplayRole:
        return v.value(QStringLiteral("vod_name"));
    default:
        return {};
    }
}

QHash<int, QByteArray> VideoListModel::roleNames() const
{
    return {{VideoRole, "video"}, {NameRole, "name"}};
}

void VideoListModel::reset(const QList<QVariantMap> &items)
{
    beginResetModel();
    m_items = items;
    endResetModel();
    Q_EMIT countChanged();
}

void VideoListModel::append(const QList<QVariantMap> &items)
{
    if (items.isEmpty())
        return;
    beginInsertRows({}, int(m_items.size()), int(m_items.size() + items.size() - 1));
    m_items.append(items);
    endInsertRows();
    Q_EMIT countChanged();
}
