#pragma once

#include <QColor>

/// The toolkit's colour interpolation: each 8-bit ARGB component moves
/// linearly from `a` to `b` and is truncated to an integer, as Flutter-style
/// theme animations do. `t` is clamped to 0..1.
QColor lerpColor(const QColor& a, const QColor& b, double t);
