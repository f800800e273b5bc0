#pragma once

#include "MasterDetailController.h"
#include "MasterDetailGeometry.h"

#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

/// The state and rules of one `MasterDetailLayout`, and what its panes see
/// of it: whether two panes are shown, the selected item, and `select`.
///
/// One pane (the layout narrower than 781): a selection opens the detail as
/// a page of its own on the nearest StackView. Two panes: the detail pane
/// shows the selection. When the layout grows to two panes while a detail
/// page is open, that page is removed at the end of the event (without
/// animation and without a result) and the same item shows in the pane.
/// Every closing of a detail page it opened is reported by `detailClosed`.
class MasterDetailScope : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QQuickItem* layoutItem READ layoutItem WRITE setLayoutItem NOTIFY layoutItemChanged)
    Q_PROPERTY(
        MasterDetailController* controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(QQmlComponent* detail READ detail WRITE setDetail NOTIFY detailChanged)
    Q_PROPERTY(double availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY availableWidthChanged)
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY windowWidthChanged)
    Q_PROPERTY(bool isTwoPane READ isTwoPane NOTIFY geometryChanged)
    Q_PROPERTY(double listWidth READ listWidth NOTIFY geometryChanged)
    Q_PROPERTY(double gapWidth READ gapWidth NOTIFY geometryChanged)
    Q_PROPERTY(double detailWidth READ detailWidth NOTIFY geometryChanged)
    Q_PROPERTY(bool splitAtHinge READ splitAtHinge NOTIFY geometryChanged)
    Q_PROPERTY(QVariant selected READ selected NOTIFY selectedChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectedChanged)
    Q_PROPERTY(QQuickItem* detailPage READ detailPage NOTIFY detailPageChanged)
public:
    explicit MasterDetailScope(QObject* parent = nullptr);

    /// The page that hosts a detail opened in one-pane mode.
    static QUrl detailPageUrl();
    /// True when `scope` is present and shows two panes. A detail page of
    /// its own sees a one-pane scope.
    Q_INVOKABLE static bool isTwoPaneOf(MasterDetailScope* scope) { return scope && scope->isTwoPane(); }

    QQuickItem* layoutItem() const { return m_layoutItem; }
    void setLayoutItem(QQuickItem* item);
    MasterDetailController* controller() const { return m_controller; }
    void setController(MasterDetailController* controller);
    QQmlComponent* detail() const { return m_detail; }
    void setDetail(QQmlComponent* detail);
    double availableWidth() const { return m_availableWidth; }
    void setAvailableWidth(double width);
    double windowWidth() const { return m_windowWidth; }
    void setWindowWidth(double width);

    bool isTwoPane() const { return m_geometry.twoPane; }
    double listWidth() const { return m_geometry.listWidth; }
    double gapWidth() const { return m_geometry.gapWidth; }
    double detailWidth() const { return m_geometry.detailWidth; }
    bool splitAtHinge() const { return m_geometry.splitAtHinge; }
    QVariant selected() const { return m_selected; }
    bool hasSelection() const { return MasterDetailController::isItem(m_selected); }
    QQuickItem* detailPage() const { return m_detailPage; }

    /// The list's select callback.
    Q_INVOKABLE void select(const QVariant& item);
    /// For the detail's content: closes the detail page it is shown in with
    /// `result`. Nothing happens in the detail pane.
    Q_INVOKABLE void closeDetail(const QVariant& result = {});
    /// Called by the detail page when its StackView removes it.
    Q_INVOKABLE void detailPageRemoved(QQuickItem* page, const QVariant& result);

    void classBegin() override { }
    void componentComplete() override;

Q_SIGNALS:
    void layoutItemChanged();
    void controllerChanged();
    void detailChanged();
    void availableWidthChanged();
    void windowWidthChanged();
    void geometryChanged();
    void selectedChanged();
    void detailPageChanged();
    /// A detail page opened by this layout was closed, with its result
    /// (undefined when it had none or the layout removed it).
    void detailClosed(const QVariant& result);

private:
    void relayout();
    void setSelected(const QVariant& item);
    void onControllerNotified();
    void openDetailPage(const QVariant& item);
    void scheduleDismiss();
    void dismissIfWide();
    void setDetailPage(QQuickItem* page);
    QQuickItem* navigator() const;
    bool detailPageOnTop() const;
    void popDetailPage(bool animated);

    QPointer<QQuickItem> m_layoutItem;
    QPointer<MasterDetailController> m_controller;
    QPointer<QQmlComponent> m_detail;
    double m_availableWidth = 0;
    double m_windowWidth = 0;
    double m_outsideWidth = 0;
    bool m_wideEnough = false;
    bool m_dismissScheduled = false;
    bool m_completed = false;
    MasterDetailGeometry m_geometry;
    QVariant m_selected;
    QPointer<QQuickItem> m_detailPage;
};
