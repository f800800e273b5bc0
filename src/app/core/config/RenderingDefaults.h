#pragma once

#include <QByteArray>

/// Settings of the scene graph that the app chooses before its window is
/// made. Each is an environment value the scene graph reads when its render
/// context starts; a value the user has set already is kept.
namespace RenderingDefaults {

/// Side of the square texture atlas in pixels. The scene graph would size its
/// atlas after the window (2048 × 1024 for 1280 × 800) and allocate it whole
/// for the first small picture shown: 8 MB that stay resident for the
/// splash's logo alone. The app's own pictures are small; larger ones get a
/// texture of their own.
inline constexpr int atlasSide = 512;

/// Sets the defaults above that the environment does not already name.
void apply();

} // namespace RenderingDefaults
