#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

/// Keeps the keyboard focus in sight inside a scrolling list: when an item
/// inside a Flickable takes the focus, the Flickable scrolls as little as
/// needed to show it whole (a little margin around it included). In a list
/// that makes its rows as they scroll into view, Tab goes from row to row in
/// the list's order.
class FocusScroller : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    /// Scrolls `flickable` vertically so that `item` shows. Nothing happens
    /// when `item` is null or does not lie inside `flickable`'s content.
    /// The new content position, or the old one when nothing moved.
    Q_INVOKABLE static double bringIntoView(QQuickItem* flickable, QQuickItem* item);

    /// Puts a list's row among the rows beside it in the order of their
    /// "index", where Tab looks for the next control: a list makes its rows
    /// in the order they come into view, those above last when scrolled
    /// back. Items without an index (a header, a footer) keep their place.
    /// To be called once the row is in the list.
    Q_INVOKABLE static void placeInListOrder(QQuickItem* row);

    /// The content position that shows [top, bottom) of a content of
    /// `contentHeight` in a view of `viewHeight` now at `contentY`: unchanged
    /// when it shows already, else the nearest one, kept within the content.
    static double positionShowing(double top, double bottom, double contentY, double viewHeight,
                                  double contentHeight);
};
