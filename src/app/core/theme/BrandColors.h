#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

/// The brand's colours that both themes carry beside their colour scheme:
/// `navy` for headers, filled buttons and brand surfaces, `gold` for accents,
/// `onNavy` for text and icons drawn on navy. Read in QML as `AppTheme.brand`.
class BrandColors
{
    Q_GADGET
    QML_VALUE_TYPE(brandColors)
    Q_PROPERTY(QColor navy MEMBER navy)
    Q_PROPERTY(QColor gold MEMBER gold)
    Q_PROPERTY(QColor onNavy MEMBER onNavy)
public:
    static constexpr QRgb navySeed = 0xFF1A2B4C;
    static constexpr QRgb brandGold = 0xFFD4AF37;

    /// Each colour interpolated towards `other` at `t` (0 to 1); without
    /// `other` this record unchanged. Used while the theme animates.
    BrandColors lerp(const std::optional<BrandColors>& other, double t) const;

    bool operator==(const BrandColors& other) const = default;

    QColor navy;
    QColor gold;
    QColor onNavy;
};
