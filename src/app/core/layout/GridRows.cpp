/*
 * Two list models that together lay a flat source out as a grid. GridRows turns the entry count
 * and the width into a number of rows and gives each row the source position of its first entry;
 * ListSlice exposes a run of source rows from such a position, translating indexes and change
 * signals. Both cache the size they last reported and change it only between the begin and end
 * calls of a model change, so views never see a count that was not announced.
 */
#include "GridRows.h"

#include "ResponsiveGrid.h"

#include <algorithm>

GridRows::GridRows(QObject *parent)
    : QAbstractListModel(parent)
{
}

void GridRows::setSource(QAbstractItemModel *source)
{
    if (m_source == source)
        return;
    beginResetModel();
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source) {
        // Only the number of entries matters here: each row's entries are
        // read by the row itself.
        connect(m_source, &QAbstractItemModel::rowsInserted, this, &GridRows::followCount);
        connect(m_source, &QAbstractItemModel::rowsRemoved, this, &GridRows::followCount);
        connect(m_source, &QAbstractItemModel::modelReset, this, &GridRows::followCount);
        connect(m_source, &QAbstractItemModel::layoutChanged, this, &GridRows::followCount);
        connect(m_source, &QObject::destroyed, this, [this] { setSource(nullptr); });
    }
    m_entries = sourceCount();
    endResetModel();
    Q_EMIT sourceChanged();
}

void GridRows::setWidth(double width)
{
    if (m_width == width)
        return;
    m_width = width;
    arrange();
}

void GridRows::setSpacing(double spacing)
{
    if (m_spacing == spacing)
        return;
    m_spacing = spacing;
    arrange();
}

void GridRows::setThreeColumnWidth(double width)
{
    if (m_threeColumnWidth == width)
        return;
    m_threeColumnWidth = width;
    arrange();
}

double GridRows::tileWidth() const
{
    // At width 624 with 2 columns and spacing 12, each tile is (624 - 12) / 2 = 306. The floor of
    // zero covers a width smaller than the gaps.
    return std::max(0.0, (m_width - (m_columns - 1) * m_spacing) / m_columns);
}

void GridRows::arrange()
{
    const int columns = ResponsiveGrid::columnCount(m_width, m_threeColumnWidth);
    // The row count and each row's first entry depend on the columns, so the new value is set
    // inside a reset. Width and spacing changes that keep the columns leave the rows alone.
    if (columns != m_columns) {
        beginResetModel();
        m_columns = columns;
        endResetModel();
    }
    // Emitted even when the columns stay the same, because the width, spacing or tile width may
    // have changed.
    Q_EMIT arrangementChanged();
}

int GridRows::rowsFor(int entries) const
{
    // Rounds up, so a partly filled last row counts: 7 entries in 3 columns give 9 / 3 = 3 rows,
    // and none give 0.
    return (entries + m_columns - 1) / m_columns;
}

int GridRows::sourceCount() const
{
    return m_source ? m_source->rowCount() : 0;
}

void GridRows::followCount()
{
    const int entries = sourceCount();
    if (entries == m_entries)
        return;
    const int before = rowsFor(m_entries);
    const int after = rowsFor(entries);
    // Going from 5 to 8 entries in 3 columns takes 2 rows to 3, so row 2 alone is inserted. From 4
    // to 5 the rows stay at 2 and only the stored count changes.
    if (after > before) {
        beginInsertRows({}, before, after - 1);
        m_entries = entries;
        endInsertRows();
    } else if (after < before) {
        beginRemoveRows({}, after, before - 1);
        m_entries = entries;
        endRemoveRows();
    } else {
        m_entries = entries;
    }
}

int GridRows::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rowsFor(m_entries);
}

QVariant GridRows::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // In 3 columns, row 2 starts at source entry 6.
    if (role == FirstEntryRole)
        return index.row() * m_columns;
    return {};
}

QHash<int, QByteArray> GridRows::roleNames() const
{
    return { { FirstEntryRole, "firstEntry" } };
}

ListSlice::ListSlice(QObject *parent)
    : QAbstractListModel(parent)
{
}

void ListSlice::setSource(QAbstractItemModel *source)
{
    if (m_source == source)
        return;
    beginResetModel();
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source) {
        connect(m_source, &QAbstractItemModel::dataChanged, this, &ListSlice::sourceDataChanged);
        connect(m_source, &QAbstractItemModel::rowsInserted, this, &ListSlice::sourceRowsInserted);
        connect(m_source, &QAbstractItemModel::rowsRemoved, this, &ListSlice::sourceRowsRemoved);
        connect(m_source, &QAbstractItemModel::rowsMoved, this, &ListSlice::showAfresh);
        connect(m_source, &QAbstractItemModel::modelReset, this, &ListSlice::showAfresh);
        connect(m_source, &QAbstractItemModel::layoutChanged, this, &ListSlice::showAfresh);
        connect(m_source, &QObject::destroyed, this, [this] { setSource(nullptr); });
    }
    m_rows = rowsNow();
    endResetModel();
    Q_EMIT sourceChanged();
}

void ListSlice::setFirst(int first)
{
    // A negative start becomes 0 before the comparison, so setting -1 on a window already at 0
    // does nothing.
    first = std::max(0, first);
    if (m_first == first)
        return;
    m_first = first;
    showAfresh();
    Q_EMIT windowChanged();
}

void ListSlice::setCount(int count)
{
    count = std::max(0, count);
    if (m_count == count)
        return;
    m_count = count;
    showAfresh();
    Q_EMIT windowChanged();
}

int ListSlice::rowsNow() const
{
    if (!m_source)
        return 0;
    // Zero when the source ends before the window starts, and less than the count when it ends
    // inside it: 7 source rows from first 6 with count 3 give 1.
    return std::clamp(m_source->rowCount() - m_first, 0, m_count);
}

int ListSlice::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

QVariant ListSlice::data(const QModelIndex &index, int role) const
{
    if (!m_source || !index.isValid() || index.row() >= m_rows)
        return {};
    // The window's row is shifted to the source's row, and the role is passed through unchanged
    // because roleNames comes from the source too.
    return m_source->data(m_source->index(m_first + index.row(), 0), role);
}

QHash<int, QByteArray> ListSlice::roleNames() const
{
    return m_source ? m_source->roleNames() : QHash<int, QByteArray>();
}

void ListSlice::sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    // Cuts the changed range to the window and renumbers it from zero. With first 6 and 3 rows
    // shown, source rows 4 to 7 become 0 to 1; a range wholly outside, or an empty window, leaves
    // top above bottom and nothing is emitted.
    const int top = std::max(topLeft.row(), m_first) - m_first;
    const int bottom = std::min(bottomRight.row(), m_first + m_rows - 1) - m_first;
    if (top <= bottom)
        Q_EMIT dataChanged(index(top), index(bottom), roles);
}

void ListSlice::sourceRowsInserted(const QModelIndex &parent, int start, int)
{
    if (parent.isValid())
        return;
    // An insertion before or inside the window shifts which entries it covers, so the rows shown
    // cannot simply be extended.
    if (start < m_first + m_rows) {
        showAfresh();
        return;
    }
    // Added after the window: they fill it up, when it has room.
    const int rows = rowsNow();
    // With first 3, count 3 and 1 row shown, three entries appended at source row 4 raise the rows
    // to 3, so rows 1 to 2 are inserted. A full window stays unchanged.
    if (rows > m_rows) {
        beginInsertRows({}, m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
    }
}

void ListSlice::sourceRowsRemoved(const QModelIndex &parent, int start, int)
{
    if (parent.isValid())
        return;
    // Rows taken after the window leave it as it is.
    if (start < m_first + m_rows)
        showAfresh();
}

void ListSlice::showAfresh()
{
    // The count is read again inside the reset, so views ask for the new size and values together.
    beginResetModel();
    m_rows = rowsNow();
    endResetModel();
}
