#pragma once

#include <QList>
#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

#include <limits>

/// Tiles in one to three columns by the width available: three from
/// `threeColumnWidth`, two from 600, else one. Every tile gets the column
/// width and keeps its own height; tiles flow left to right into rows with
/// `spacing` between tiles and rows. The grid itself does not scroll; its
/// implicit height is the height of its rows. Invisible children take no
/// place.
class ResponsiveGrid : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)
    Q_PROPERTY(double threeColumnWidth READ threeColumnWidth WRITE setThreeColumnWidth NOTIFY
            threeColumnWidthChanged)
    Q_PROPERTY(int columns READ columns NOTIFY columnsChanged)
public:
    static constexpr double twoColumnWidth = 600;

    struct Arrangement
    {
        int columns = 1;
        double tileWidth = 0;
        QList<QRectF> tiles;
        double height = 0;
    };

    explicit ResponsiveGrid(QQuickItem* parent = nullptr);
    ~ResponsiveGrid() override;

    static int columnCount(double width, double threeColumnWidth);
    /// Places tiles of the given heights in `width`.
    static Arrangement arrange(
        double width, double spacing, double threeColumnWidth, const QList<double>& tileHeights);

    double spacing() const { return m_spacing; }
    void setSpacing(double spacing);
    double threeColumnWidth() const { return m_threeColumnWidth; }
    void setThreeColumnWidth(double width);
    int columns() const { return m_columns; }

Q_SIGNALS:
    void spacingChanged();
    void threeColumnWidthChanged();
    void columnsChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void updatePolish() override;

private:
    void childSizeChanged();

    double m_spacing = 12;
    double m_threeColumnWidth = std::numeric_limits<double>::infinity();
    int m_columns = 1;
    bool m_arranging = false;
};
