/*
 * Keeps the selection and decides where its detail is shown. Width changes run through relayout,
 * which stores the geometry that the properties read; select stores the item and, in one pane,
 * pushes a page onto the StackView around the layout. The pushed page is tracked in m_detailPage,
 * which both ways of closing it use: closeDetail on request, and a queued dismissIfWide once there
 * is room for two panes. The page reports its removal back through detailPageRemoved. Nothing is
 * laid out before componentComplete.
 */
#include "MasterDetailScope.h"

#include "core/services/AppNavigator.h"

#include <QDebug>
#include <QJSValue>
#include <QQmlEngine>
#include <QQuickWindow>

#include <algorithm>

namespace {

// StackView's operation values (QQuickStackView::Operation).
constexpr int stackImmediate = 0;
constexpr int stackTransition = -1;

} // namespace

MasterDetailScope::MasterDetailScope(QObject* parent)
    : QObject(parent)
{
}

QUrl MasterDetailScope::detailPageUrl()
{
    return AppNavigator::pageUrl(QStringLiteral("core/layout/MasterDetailPage.qml"));
}

void MasterDetailScope::componentComplete()
{
    // The width setters skip relayout until this flag is set, so the call at the end computes the
    // first geometry from the values given at creation.
    m_completed = true;
    // Created with a controller: its item is the first selection.
    if (m_controller) {
        m_selected = m_controller->value();
        m_controller->setValueSilently(m_selected);
        if (hasSelection())
            Q_EMIT selectedChanged();
    }
    relayout();
}

void MasterDetailScope::setLayoutItem(QQuickItem* item)
{
    if (m_layoutItem == item)
        return;
    m_layoutItem = item;
    Q_EMIT layoutItemChanged();
}

void MasterDetailScope::setController(MasterDetailController* controller)
{
    if (m_controller == controller)
        return;
    // Otherwise later changes of the old controller would still call onControllerNotified, which
    // reads the new one.
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    m_controller = controller;
    if (m_controller) {
        // A controller handed over later takes the layout's selection.
        if (m_completed)
            m_controller->setValueSilently(m_selected);
        connect(
            m_controller, &MasterDetailController::changed, this, &MasterDetailScope::onControllerNotified);
    }
    Q_EMIT controllerChanged();
}

void MasterDetailScope::setDetail(QQmlComponent* detail)
{
    if (m_detail == detail)
        return;
    m_detail = detail;
    Q_EMIT detailChanged();
}

void MasterDetailScope::setAvailableWidth(double width)
{
    if (m_availableWidth == width)
        return;
    m_availableWidth = width;
    Q_EMIT availableWidthChanged();
    relayout();
}

void MasterDetailScope::setWindowWidth(double width)
{
    if (m_windowWidth == width)
        return;
    m_windowWidth = width;
    Q_EMIT windowWidthChanged();
    relayout();
}

void MasterDetailScope::relayout()
{
    if (!m_completed)
        return;
    // A layout hidden under its own detail page may not be laid out again:
    // the window width less what lay outside the layout last time decides.
    m_wideEnough = m_detailPage && m_windowWidth - m_outsideWidth >= MasterDetailGeometry::twoPaneMinWidth;
    if (m_wideEnough)
        scheduleDismiss();

    // Stored only after the test above, which needs the previous value. With a window of 1000 and
    // a layout of 700, 300 lies outside; if the window grows to 1100 while the layout stays at
    // 700, 1100 - 300 = 800 reaches 781 and the page is dismissed. The inner max keeps the bounds
    // in order for a negative window width.
    m_outsideWidth = std::clamp(m_windowWidth - m_availableWidth, 0.0, std::max(0.0, m_windowWidth));
    const QQuickWindow* window = m_layoutItem ? m_layoutItem->window() : nullptr;
    const MasterDetailGeometry geometry
        = MasterDetailGeometry::compute(m_availableWidth, m_windowWidth, FoldState::of(window));
    // One signal serves the five geometry properties, so it goes out when a single field differs
    // and stays silent when none does.
    const bool changed = geometry.twoPane != m_geometry.twoPane || geometry.listWidth != m_geometry.listWidth
        || geometry.gapWidth != m_geometry.gapWidth || geometry.detailWidth != m_geometry.detailWidth
        || geometry.splitAtHinge != m_geometry.splitAtHinge;
    m_geometry = geometry;
    if (changed)
        Q_EMIT geometryChanged();
    if (m_geometry.twoPane)
        scheduleDismiss();
}

void MasterDetailScope::setSelected(const QVariant& item)
{
    // Values that are no item are stored as an invalid QVariant, so an empty selection has one
    // form only.
    const QVariant value = MasterDetailController::isItem(item) ? item : QVariant();
    if (value == m_selected && value.isValid() == m_selected.isValid())
        return;
    m_selected = value;
    Q_EMIT selectedChanged();
}

void MasterDetailScope::select(const QVariant& item)
{
    if (m_controller)
        m_controller->setValueSilently(item);
    setSelected(item);
    // In two panes the pane follows selectedChanged, and a cleared selection has no detail to
    // open.
    if (m_geometry.twoPane || !MasterDetailController::isItem(item))
        return;
    openDetailPage(item);
}

// Follows a change made on the controller itself. A controller that is gone reads as an empty
// selection.
void MasterDetailScope::onControllerNotified()
{
    // No page is opened or removed on this path.
    const QVariant value = m_controller ? m_controller->value() : QVariant();
    if (value != m_selected || value.isValid() != m_selected.isValid())
        setSelected(value);
}

// Walks up the visual parents of the layout item to the nearest StackView, matched by class name.
// Null when there is no layout item or no StackView around it.
QQuickItem* MasterDetailScope::navigator() const
{
    for (QQuickItem* item = m_layoutItem ? m_layoutItem->parentItem() : nullptr; item;
         item = item->parentItem()) {
        if (item->inherits("QQuickStackView"))
            return item;
    }
    return nullptr;
}

void MasterDetailScope::openDetailPage(const QVariant& item)
{
    QQuickItem* stack = navigator();
    QQmlEngine* engine = stack ? qmlEngine(stack) : nullptr;
    if (!engine) {
        qWarning().noquote() << "[Layout] The detail page has no navigator to open in.";
        return;
    }
    // The push goes through the script engine, with the stack as its `this` object; the properties
    // become the initial values of the new page.
    QJSValue view = engine->toScriptValue(stack);
    QJSValue properties = engine->newObject();
    properties.setProperty(QStringLiteral("scope"), engine->toScriptValue(this));
    properties.setProperty(QStringLiteral("item"), engine->toScriptValue(item));
    properties.setProperty(QStringLiteral("detail"), engine->toScriptValue(m_detail.data()));
    const QJSValue page = view.property(QStringLiteral("push"))
                              .callWithInstance(view, { QJSValue(detailPageUrl().toString()), properties });
    if (page.isError()) {
        qWarning().noquote() << "[Layout] The detail page could not be opened:" << page.toString();
        return;
    }
    setDetailPage(qobject_cast<QQuickItem*>(page.toQObject()));
}

void MasterDetailScope::setDetailPage(QQuickItem* page)
{
    if (m_detailPage == page)
        return;
    m_detailPage = page;
    Q_EMIT detailPageChanged();
}

bool MasterDetailScope::detailPageOnTop() const
{
    QQuickItem* stack = navigator();
    // A pop takes the top page, so both closing paths ask this first; otherwise they would remove
    // a page lying over the detail.
    return m_detailPage && stack && stack->property("currentItem").value<QQuickItem*>() == m_detailPage;
}

void MasterDetailScope::popDetailPage(bool animated)
{
    QQuickItem* stack = navigator();
    QQmlEngine* engine = stack ? qmlEngine(stack) : nullptr;
    if (!engine)
        return;
    QJSValue view = engine->toScriptValue(stack);
    // An undefined item pops only the page on top; null would pop every
    // page down to the first one.
    view.property(QStringLiteral("pop"))
        .callWithInstance(
            view, { QJSValue(QJSValue::UndefinedValue), QJSValue(animated ? stackTransition : stackImmediate) });
}

void MasterDetailScope::closeDetail(const QVariant& result)
{
    if (!detailPageOnTop())
        return;
    // Set before the pop, so that the page already carries the result when its removal is
    // reported.
    m_detailPage->setProperty("result", result);
    popDetailPage(true);
}

void MasterDetailScope::detailPageRemoved(QQuickItem* page, const QVariant& result)
{
    // After dismissIfWide the page is no longer tracked, yet its closing is still reported below.
    if (m_detailPage == page)
        setDetailPage(nullptr);
    Q_EMIT detailClosed(result);
}

void MasterDetailScope::scheduleDismiss()
{
    if (!m_detailPage || m_dismissScheduled)
        return;
    // Several relayouts before the queued call share that one call, which clears the flag again.
    m_dismissScheduled = true;
    // Queued, so that no page is removed while width changes are still being delivered;
    // dismissIfWide then tests the conditions again with the latest widths.
    QMetaObject::invokeMethod(this, &MasterDetailScope::dismissIfWide, Qt::QueuedConnection);
}

void MasterDetailScope::dismissIfWide()
{
    m_dismissScheduled = false;
    if (!m_detailPage || !(m_geometry.twoPane || m_wideEnough))
        return;
    // StackView can only take its top page away; a detail page with another
    // page over it stays until it is closed normally.
    if (!detailPageOnTop())
        return;
    // Drops a result that the content may have left on the page. The page is forgotten before the
    // pop, so detailPageRemoved finds nothing left to clear.
    m_detailPage->setProperty("result", QVariant());
    setDetailPage(nullptr);
    popDetailPage(false);
}
