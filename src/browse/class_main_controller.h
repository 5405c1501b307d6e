#pragma once
#include "base/f_getx_controller.h"
#include "catalogue/catalogue_records.h"
#include "storage/video_host_source.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariantList>
#include <optional>

// The categories of the current source, split into shown tabs and hidden ones by
// the source's stored choice, which it also writes back.
class ClassMainController : public FGetxController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("comes from the controller registry")
    Q_PROPERTY(QVariantList showClassList READ showClassListValue NOTIFY classesChanged)
    Q_PROPERTY(QVariantList hideClassList READ hideClassListValue NOTIFY classesChanged)
    Q_PROPERTY(QStringList showNameList READ showNameList NOTIFY classesChanged)
    Q_PROPERTY(QString sourceName READ sourceName NOTIFY sourceChanged)
    Q_PROPERTY(int uiType READ uiType NOTIFY sourceChanged)
public:
    struct Split
    {
        QList<VideoClassModel> show;
        QList<VideoClassModel> hide;
        QHash<QString, VideoClassModel> classMap;
        QStringList showNameList;
    };
    // Steps 3 to 7 of loading: the categories of an answer split by the stored names.
    static Split split(const QList<VideoClassModel> &answer, bool isApiSource, const QStringList &storedNames);
    static QString nameOf(const VideoClassModel &c);

    ClassMainController();
    void onInit() override;
    void onClose() override;

    Q_INVOKABLE void getData();
    void readDisplayClass();
    Q_INVOKABLE void deleteSubController();
    Q_INVOKABLE void changeAndSaveShowList(const QString &typeName, bool show);
    void saveDisplayClass();
    Q_INVOKABLE void sortClassList(const QString &dragged, const QString &target);
    // The card-layout switch: 0, 1, 2, 3, then 0 again.
    Q_INVOKABLE void switchLayout();
    // What the source-changed callback does with a new current source.
    void onCurrentSourceChanged(const VideoHostSourceRealm &source);

    const QList<VideoClassModel> &showClasses() const { return m_show; }
    const QList<VideoClassModel> &hideClasses() const { return m_hide; }
    QStringList showNameList() const { return m_showNameList; }
    QVariantList showClassListValue() const;
    QVariantList hideClassListValue() const;
    QString sourceName() const;
    int uiType() const;

Q_SIGNALS:
    void classesChanged();
    void sourceChanged();

private:
    QList<VideoClassModel> m_show;
    QList<VideoClassModel> m_hide;
    QHash<QString, VideoClassModel> m_classMap;
    QStringList m_showNameList;
    std::optional<VideoHostSourceRealm> m_curSource;
    quint64 m_generation = 0;
};
