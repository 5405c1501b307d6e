#pragma once
#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

// The category page's two sheets: the source picker and the category editor.
namespace ChooseSourceView {
inline constexpr auto bodyUrl = "qrc:/qt/qml/Vorna/Sources/ChooseSourceView.qml";
inline constexpr auto actionsUrl = "qrc:/qt/qml/Vorna/Sources/ChooseSourceActions.qml";
inline constexpr auto sheetTag = "chooseSource";
void show();
} // namespace ChooseSourceView

namespace ChooseClassView {
inline constexpr auto bodyUrl = "qrc:/qt/qml/Vorna/Sources/ChooseClassView.qml";
void showCategoryView();
} // namespace ChooseClassView

// The picker's rows and actions for QML.
class SourcePicker : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(int currentRow READ currentRow NOTIFY changed)
    Q_PROPERTY(bool showLocked READ showLocked NOTIFY changed)
public:
    static SourcePicker *instance();
    static SourcePicker *create(QQmlEngine *, QJSEngine *);

    QVariantList rows() const;
    // The first shown source with the current source's address; -1 when none.
    int currentRow() const;
    bool showLocked() const;

    Q_INVOKABLE void show() { ChooseSourceView::show(); }
    Q_INVOKABLE void showCategoryView() { ChooseClassView::showCategoryView(); }
    Q_INVOKABLE void pick(int row);
    Q_INVOKABLE void editWebSite(int row);
    Q_INVOKABLE void toggleLocked();
    Q_INVOKABLE void openManagement();

Q_SIGNALS:
    void changed();

private:
    SourcePicker();
    void watch();
    bool m_watching = false;
};
