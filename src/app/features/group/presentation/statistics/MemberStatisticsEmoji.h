#pragma once

#include <QImage>
#include <QString>
#include <QUrl>

class QQmlEngine;

/// The greyscale day icons of a member's calendar, drawn in C++ so that the
/// picture is the same on every machine that has the emoji font.
namespace member_statistics {

/// Each pixel's red, green and blue become
/// 0.2126 × red + 0.7152 × green + 0.0722 × blue (rounded); alpha stays.
/// The result is in ARGB32 (not premultiplied).
QImage greyscale(const QImage &image);

/// `emoji` drawn in the colour emoji font on a transparent square of
/// `pixelSize` pixels.
QImage renderEmoji(const QString &emoji, int pixelSize);

/// The image provider's name: "image://<name>/<emoji>".
inline constexpr auto greyEmojiProvider = "member-statistics-grey";

/// Adds the greyscale emoji provider to `engine` unless it has it.
void installGreyEmojiProvider(QQmlEngine *engine);

/// The provider URL of the greyscale picture of `emoji`.
QUrl greyEmojiUrl(const QString &emoji);

} // namespace member_statistics
