/*
 * Arranges the visible children as tiles in equal columns. Changes of the width, the spacing, the
 * threshold or a child only ask for a polish; updatePolish then sizes the tiles, reads their
 * heights, has arrange compute the positions and publishes the total as the implicit height. The
 * placing itself is a static function without items, so it can be computed from plain numbers.
 */
#include "ResponsiveGrid.h"

#include <algorithm>

ResponsiveGrid::ResponsiveGrid(QQuickItem* parent)
    : QQuickItem(parent)
{
}

int ResponsiveGrid::columnCount(double width, double threeColumnWidth)
{
    if (width >= threeColumnWidth)
        return 3;
    if (width >= twoColumnWidth)
        return 2;
    return 1;
}

ResponsiveGrid::Arrangement ResponsiveGrid::arrange(
    double width, double spacing, double threeColumnWidth, const QList<double>& tileHeights)
{
    Arrangement result;
    result.columns = columnCount(width, threeColumnWidth);
    // The gaps are taken off before dividing: 700 wide with spacing 12 has two columns of (700 -
    // 12) / 2 = 344, and the second starts at 356. The max covers a width smaller than the gaps.
    result.tileWidth = std::max(0.0, (width - (result.columns - 1) * spacing) / result.columns);

    double rowTop = 0;
    double rowHeight = 0;
    for (qsizetype i = 0; i < tileHeights.size(); ++i) {
        const int column = static_cast<int>(i % result.columns);
        // A new row starts below the tallest tile of the row before it, so tiles of unequal height
        // do not overlap.
        if (column == 0 && i > 0) {
            rowTop += rowHeight + spacing;
            rowHeight = 0;
        }
        result.tiles.append(
            QRectF(column * (result.tileWidth + spacing), rowTop, result.tileWidth, tileHeights.at(i)));
        rowHeight = std::max(rowHeight, tileHeights.at(i));
    }
    result.height = tileHeights.isEmpty() ? 0 : rowTop + rowHeight;
    return result;
}

void ResponsiveGrid::setSpacing(double spacing)
{
    if (m_spacing == spacing)
        return;
    m_spacing = spacing;
    Q_EMIT spacingChanged();
    polish();
}

void ResponsiveGrid::setThreeColumnWidth(double width)
{
    if (m_threeColumnWidth == width)
        return;
    m_threeColumnWidth = width;
    Q_EMIT threeColumnWidthChanged();
    polish();
}

ResponsiveGrid::~ResponsiveGrid()
{
    // The base destructor hands the tiles on and they report it; the grid
    // is no longer there to arrange them.
    const QList<QQuickItem*> tiles = childItems();
    for (QQuickItem* tile : tiles)
        disconnect(tile, nullptr, this, nullptr);
}

void ResponsiveGrid::itemChange(ItemChange change, const ItemChangeData& value)
{
    if (change == ItemChildAddedChange) {
        connect(value.item, &QQuickItem::heightChanged, this, &ResponsiveGrid::childSizeChanged);
        connect(value.item, &QQuickItem::implicitHeightChanged, this, &ResponsiveGrid::childSizeChanged);
        connect(value.item, &QQuickItem::visibleChanged, this, &ResponsiveGrid::childSizeChanged);
        // polish() only marks the grid, so many children added together lead to one arrangement
        // before the next frame.
        polish();
    } else if (change == ItemChildRemovedChange) {
        disconnect(value.item, nullptr, this, nullptr);
        polish();
    }
    QQuickItem::itemChange(change, value);
}

void ResponsiveGrid::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Only the width decides the columns. Reacting to the height too would make the implicit
    // height set in updatePolish ask for another pass.
    if (newGeometry.width() != oldGeometry.width())
        polish();
}

void ResponsiveGrid::childSizeChanged()
{
    // Height changes that follow the widths set while arranging are read in
    // the same pass.
    if (!m_arranging)
        polish();
}

void ResponsiveGrid::updatePolish()
{
    m_arranging = true;
    QList<QQuickItem*> tiles;
    const QList<QQuickItem*> children = childItems();
    for (QQuickItem* child : children) {
        if (child->isVisible())
            tiles.append(child);
    }

    const int columns = columnCount(width(), m_threeColumnWidth);
    const double tileWidth = std::max(0.0, (width() - (columns - 1) * m_spacing) / columns);
    QList<double> heights;
    // Each width is set before the height is read, because a height may depend on it, as with
    // wrapped text. The width formula must stay the same as in arrange, or the positions would not
    // fit the tiles.
    for (QQuickItem* tile : std::as_const(tiles)) {
        tile->setWidth(tileWidth);
        heights.append(tile->height());
    }

    const Arrangement arrangement = arrange(width(), m_spacing, m_threeColumnWidth, heights);
    for (qsizetype i = 0; i < tiles.size(); ++i)
        tiles.at(i)->setPosition(arrangement.tiles.at(i).topLeft());
    setImplicitHeight(arrangement.height);
    m_arranging = false;

    // Signalled after m_arranging is cleared, so a handler that changes a tile's height still gets
    // a new pass.
    if (m_columns != arrangement.columns) {
        m_columns = arrangement.columns;
        Q_EMIT columnsChanged();
    }
}
