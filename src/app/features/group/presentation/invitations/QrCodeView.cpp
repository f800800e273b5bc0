/*
 * Turns a text into a grid of QR modules and paints that grid. Setting the value encodes it once
 * and keeps the matrix, so repaints for a new colour, margin or size don't encode again. paint
 * converts the item's logical size to device pixels and leaves the drawing to the static draw,
 * which needs only a painter and numbers and so works without an item.
 */
#include "QrCodeView.h"

#include <QPainter>
#include <QQuickWindow>

#include <qrencode.h>

#include <algorithm>
#include <cmath>
#include <memory>

QrMatrix QrMatrix::encode(const QString &text)
{
    QrMatrix matrix;
    const QByteArray bytes = text.toUtf8();
    if (bytes.isEmpty())
        return matrix;
    // Version 0: the smallest that holds the data. Byte mode keeps every
    // character exactly as written.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
            QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.constData()), 0,
                              QR_ECLEVEL_L),
            &QRcode_free);
    // The library returns null when it cannot encode the bytes; the matrix then stays empty and
    // draw paints only the background.
    if (!code)
        return matrix;
    matrix.size = code->width;
    matrix.dark.resize(std::size_t(code->width) * std::size_t(code->width));
    // The lowest bit of each library byte is the module's colour; the other bits are dropped.
    for (std::size_t i = 0; i < matrix.dark.size(); ++i)
        matrix.dark[i] = (code->data[i] & 1) != 0;
    return matrix;
}

QrCodeView::QrCodeView(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(false);
}

void QrCodeView::setValue(const QString &value)
{
    if (value == m_value)
        return;
    m_value = value;
    // Encoded before the signal, because moduleCount is announced by valueChanged too.
    m_matrix = QrMatrix::encode(value);
    Q_EMIT valueChanged();
    update();
}

void QrCodeView::setModuleColor(const QColor &color)
{
    if (color == m_moduleColor)
        return;
    m_moduleColor = color;
    Q_EMIT appearanceChanged();
    update();
}

void QrCodeView::setBackgroundColor(const QColor &color)
{
    if (color == m_backgroundColor)
        return;
    m_backgroundColor = color;
    Q_EMIT appearanceChanged();
    update();
}

void QrCodeView::setMargin(qreal margin)
{
    if (qFuzzyCompare(margin, m_margin))
        return;
    m_margin = margin;
    Q_EMIT appearanceChanged();
    update();
}

void QrCodeView::paint(QPainter *painter)
{
    // Drawn in device pixels, so that every module edge is a pixel edge.
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // At ratio 1.5 an item of 200 by 180 gives a side of 270. The scale below cancels the ratio,
    // so one unit in draw is one device pixel.
    const int side = int(std::floor(std::min(width(), height()) * ratio));
    const int margin = int(std::round(m_margin * ratio));
    painter->save();
    painter->scale(1.0 / ratio, 1.0 / ratio);
    draw(*painter, m_matrix, side, margin, m_moduleColor, m_backgroundColor);
    painter->restore();
}

void QrCodeView::draw(QPainter &painter, const QrMatrix &matrix, int side, int margin, const QColor &dark,
                      const QColor &light)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(0, 0, side, side), light);
    if (matrix.isEmpty())
        return;
    // With side 300, margin 20 and 21 modules this is 260 / 21 = 12, and the offset is (300 - 252)
    // / 2 = 24. The division's remainder widens the margin. The lower bound of 1 keeps modules
    // from vanishing in a small item.
    const int module = std::max(1, (side - 2 * margin) / matrix.size);
    const int offset = (side - module * matrix.size) / 2;
    for (int y = 0; y < matrix.size; ++y) {
        // One rectangle per run of dark modules in a row.
        int x = 0;
        while (x < matrix.size) {
            if (!matrix.at(x, y)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < matrix.size && matrix.at(x, y))
                ++x;
            painter.fillRect(QRect(offset + start * module, offset + y * module, (x - start) * module, module), dark);
        }
    }
}
