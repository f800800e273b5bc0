#include "FocusScroller.h"

#include <QQuickItem>

#include <algorithm>

namespace {

// Room kept between the focused item and the edge of the view.
constexpr double kMargin = 8;

} // namespace

double FocusScroller::positionShowing(double top, double bottom, double contentY, double viewHeight,
                                      double contentHeight)
{
    double position = contentY;
    if (bottom + kMargin > position + viewHeight)
        position = bottom + kMargin - viewHeight;
    if (top - kMargin < position)
        position = top - kMargin;
    return std::clamp(position, 0.0, std::max(0.0, contentHeight - viewHeight));
}

double FocusScroller::bringIntoView(QQuickItem* flickable, QQuickItem* item)
{
    if (!flickable || !item)
        return 0;
    const double contentY = flickable->property("contentY").toDouble();
    auto* content = flickable->property("contentItem").value<QQuickItem*>();
    if (!content || !content->isAncestorOf(item))
        return contentY;
    const QRectF place = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
    const double position = positionShowing(place.top(), place.bottom(), contentY, flickable->height(),
                                            flickable->property("contentHeight").toDouble());
    if (position != contentY)
        flickable->setProperty("contentY", position);
    return position;
}
