/*
 * Hands zbar a tightly packed 8-bit gray copy of the picture and scans for QR codes alone, so a
 * test can read back what a drawn code says.
 */
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <zbar.h>

/// The text of the first QR code zbar finds in `picture`; empty for none.
inline QString readQrCode(const QImage &picture)
{
    using namespace zbar;
    const QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
    QByteArray pixels;
    pixels.reserve(gray.width() * gray.height());
    // QImage pads each line to a multiple of four bytes, but zbar expects width times height
    // bytes. Of a 50-pixel row stored in 52 bytes, only 50 are copied.
    for (int y = 0; y < gray.height(); ++y)
        pixels.append(reinterpret_cast<const char *>(gray.constScanLine(y)), gray.width());

    zbar_image_scanner_t *scanner = zbar_image_scanner_create();
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    zbar_image_t *image = zbar_image_create();
    zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image, unsigned(gray.width()), unsigned(gray.height()));
    // With no cleanup handler the bytes still belong to `pixels`, which must outlive the image.
    zbar_image_set_data(image, pixels.constData(), unsigned(pixels.size()), nullptr);
    QString text;
    if (zbar_scan_image(scanner, image) > 0) {
        const zbar_symbol_t *symbol = zbar_image_first_symbol(image);
        // The symbol's data belongs to the image, so it is copied out before the image is
        // destroyed.
        text = QString::fromUtf8(zbar_symbol_get_data(symbol), int(zbar_symbol_get_data_length(symbol)));
    }
    zbar_image_destroy(image);
    zbar_image_scanner_destroy(scanner);
    return text;
}
