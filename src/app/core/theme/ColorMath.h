#pragma once

#include <QColor>

/// Colour interpolation of the theme's animations: each 8-bit ARGB component
/// moves linearly from `a` to `b` and is truncated to an integer. `t` is
/// clamped to 0..1.
QColor lerpColor(const QColor& a, const QColor& b, double t);
