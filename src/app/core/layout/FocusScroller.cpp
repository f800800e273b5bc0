/*
 * Computes the smallest scroll that shows a focused item and applies it to a Flickable through its
 * properties, and separately restacks list rows so that sibling order follows their index. The
 * scroll arithmetic works on a range starting at zero; bringIntoView converts to and from the
 * Flickable's own coordinates.
 */
#include "FocusScroller.h"

#include <QQuickItem>

#include <QVariant>

#include <algorithm>
#include <cmath>

namespace {

// Room kept between the focused item and the edge of the view.
constexpr double kMargin = 8;

} // namespace

double FocusScroller::positionShowing(double top, double bottom, double contentY, double viewHeight,
                                      double contentHeight)
{
    double position = contentY;
    // With an item from 300 to 400, a view of 300 and contentY 0, this gives 400 + 8 - 300 = 108.
    if (bottom + kMargin > position + viewHeight)
        position = bottom + kMargin - viewHeight;
    // Tested last so that the top wins when the item is taller than the view.
    if (top - kMargin < position)
        position = top - kMargin;
    // The inner max keeps the upper bound from going negative when the content is shorter than the
    // view, as std::clamp needs ordered bounds.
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
    // A list's content may start above zero (its origin) and have margins
    // before and after it: the scrollable range reaches over both.
    const double start = flickable->property("originY").toDouble() - flickable->property("topMargin").toDouble();
    const double extent = flickable->property("topMargin").toDouble()
                          + flickable->property("contentHeight").toDouble()
                          + flickable->property("bottomMargin").toDouble();
    // With originY -120 and topMargin 10, start is -130, so a contentY of -130 is passed as 0 and
    // the result is shifted back.
    const double position = start
                            + positionShowing(place.top() - start, place.bottom() - start, contentY - start,
                                              flickable->height(), extent);
    if (std::abs(position - contentY) < 0.01)
        return contentY;
    flickable->setProperty("contentY", position);
    return position;
}

void FocusScroller::placeInListOrder(QQuickItem* row)
{
    QQuickItem* list = row ? row->parentItem() : nullptr;
    const QVariant own = row ? row->property("index") : QVariant();
    if (!list || !own.isValid())
        return;
    const int index = own.toInt();
    QQuickItem* next = nullptr;
    QQuickItem* previous = nullptr;
    int nextIndex = 0;
    int previousIndex = 0;
    const QList<QQuickItem*> rows = list->childItems();
    for (QQuickItem* other : rows) {
        const QVariant value = other == row ? QVariant() : other->property("index");
        if (!value.isValid())
            continue;
        const int otherIndex = value.toInt();
        // Finds the closest index on either side: for row 5 among 3, 4, 8 and 9, next is 8 and
        // previous is 4.
        if (otherIndex > index && (!next || otherIndex < nextIndex)) {
            next = other;
            nextIndex = otherIndex;
        } else if (otherIndex < index && (!previous || otherIndex > previousIndex)) {
            previous = other;
            previousIndex = otherIndex;
        }
    }
    // One move is enough if the other rows are already in order; previous serves only when no
    // sibling has a higher index.
    if (next)
        row->stackBefore(next);
    else if (previous)
        row->stackAfter(previous);
}
