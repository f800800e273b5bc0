#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <vector>

/// The modules of one QR code: `size` by `size`, row by row, true for dark.
struct QrMatrix
{
    int size = 0;
    std::vector<bool> dark;

    bool isEmpty() const { return size == 0; }
    bool at(int x, int y) const { return dark[std::size_t(y) * std::size_t(size) + std::size_t(x)]; }

    /// `text` as UTF-8 bytes, error correction L, the smallest version that
    /// holds it. Empty for an empty text or one too long for any version.
    static QrMatrix encode(const QString &text);
};

/// A QR code drawn as square modules on a background, with a quiet margin
/// on every side. Module edges fall on whole device pixels, so the code
/// stays sharp at any size and screen scale; the code is centred in what
/// is left after the margin.
class QrCodeView : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(QColor moduleColor READ moduleColor WRITE setModuleColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY appearanceChanged)
    /// The quiet margin around the code, in logical pixels.
    Q_PROPERTY(qreal margin READ margin WRITE setMargin NOTIFY appearanceChanged)
    /// Modules on a side; 0 when there is nothing to draw.
    Q_PROPERTY(int moduleCount READ moduleCount NOTIFY valueChanged)
public:
    explicit QrCodeView(QQuickItem *parent = nullptr);

    QString value() const { return m_value; }
    void setValue(const QString &value);
    QColor moduleColor() const { return m_moduleColor; }
    void setModuleColor(const QColor &color);
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);
    qreal margin() const { return m_margin; }
    void setMargin(qreal margin);
    int moduleCount() const { return m_matrix.size; }

    void paint(QPainter *painter) override;

    /// Draws `matrix` on a `side` by `side` pixel picture with a quiet
    /// margin of `margin` pixels: whole pixels per module, centred.
    static void draw(QPainter &painter, const QrMatrix &matrix, int side, int margin, const QColor &dark,
                     const QColor &light);

Q_SIGNALS:
    void valueChanged();
    void appearanceChanged();

private:
    QString m_value;
    QrMatrix m_matrix;
    QColor m_moduleColor = Qt::black;
    QColor m_backgroundColor = Qt::white;
    qreal m_margin = 0;
};
