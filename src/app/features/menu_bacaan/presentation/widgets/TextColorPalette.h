#pragma once

#include <QList>
#include <QObject>
#include <QRgb>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

/// The text colours an editor offers for a prologue's selection, four to a
/// row: first "none" (the field's own colour), then 15 opaque colours.
class TextColorPalette : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The colours in order; the first entry is null (no colour).
    Q_PROPERTY(QVariantList colors READ colors CONSTANT)
    /// What a screen reader says of each swatch.
    Q_PROPERTY(QStringList names READ names CONSTANT)
    /// One entry per swatch: "color" (null for none) and "name".
    Q_PROPERTY(QVariantList swatches READ swatches CONSTANT)
public:
    using QObject::QObject;

    static const QList<std::optional<QRgb>> &entries();
    QVariantList colors() const;
    QStringList names() const;
    QVariantList swatches() const;
};
