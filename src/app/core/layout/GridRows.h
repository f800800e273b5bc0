#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <limits>

/// The rows of a grid laid over a list model, for a vertical list view that
/// makes only the rows it shows: one to three columns by the width (three
/// from `threeColumnWidth`, two from 600, else one, as `ResponsiveGrid`),
/// `tileWidth` for each entry with `spacing` between them. Each row has
/// "firstEntry", the source row of its first entry; the row reads its
/// entries itself (see `ListSlice`). Entries added to or taken from the
/// source add or take rows at the end, and a reset of the source keeps the
/// rows that still hold entries, so a list keeps its place; a change of the
/// number of columns lays the rows out afresh.
class GridRows : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QAbstractItemModel *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY arrangementChanged)
    Q_PROPERTY(double spacing READ spacing WRITE setSpacing NOTIFY arrangementChanged)
    Q_PROPERTY(double threeColumnWidth READ threeColumnWidth WRITE setThreeColumnWidth NOTIFY arrangementChanged)
    Q_PROPERTY(int columns READ columns NOTIFY arrangementChanged)
    Q_PROPERTY(double tileWidth READ tileWidth NOTIFY arrangementChanged)
public:
    enum Role {
        FirstEntryRole = Qt::UserRole + 1,
    };

    explicit GridRows(QObject *parent = nullptr);

    QAbstractItemModel *source() const { return m_source; }
    void setSource(QAbstractItemModel *source);
    double width() const { return m_width; }
    void setWidth(double width);
    double spacing() const { return m_spacing; }
    void setSpacing(double spacing);
    double threeColumnWidth() const { return m_threeColumnWidth; }
    void setThreeColumnWidth(double width);
    int columns() const { return m_columns; }
    double tileWidth() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void sourceChanged();
    void arrangementChanged();

private:
    int rowsFor(int entries) const;
    int sourceCount() const;
    /// Follows the source's number of entries with rows added or taken at
    /// the end.
    void followCount();
    void arrange();

    QPointer<QAbstractItemModel> m_source;
    double m_width = 0;
    double m_spacing = 12;
    double m_threeColumnWidth = std::numeric_limits<double>::infinity();
    int m_columns = 1;
    /// The source's entries as the rows last showed them.
    int m_entries = 0;
};

/// A window of `count` rows of a list model from its row `first`, with the
/// source's roles: one row of a grid's cards. Values changed in the window
/// are passed on; entries added after it fill it up; any other change of
/// the rows before or in it shows the window afresh.
class ListSlice : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QAbstractItemModel *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(int first READ first WRITE setFirst NOTIFY windowChanged)
    Q_PROPERTY(int count READ count WRITE setCount NOTIFY windowChanged)
public:
    explicit ListSlice(QObject *parent = nullptr);

    QAbstractItemModel *source() const { return m_source; }
    void setSource(QAbstractItemModel *source);
    int first() const { return m_first; }
    void setFirst(int first);
    int count() const { return m_count; }
    void setCount(int count);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void sourceChanged();
    void windowChanged();

private:
    int rowsNow() const;
    void sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles);
    void sourceRowsInserted(const QModelIndex &parent, int start, int end);
    void sourceRowsRemoved(const QModelIndex &parent, int start, int end);
    void showAfresh();

    QPointer<QAbstractItemModel> m_source;
    int m_first = 0;
    int m_count = 0;
    /// The rows shown, as last reported.
    int m_rows = 0;
};
