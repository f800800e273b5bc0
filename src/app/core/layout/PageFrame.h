#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

/// The arithmetic of the page frames (`TabletPage`, `ConstrainedContent`):
/// padding, content widths and the form card.
class PageFrame : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static constexpr double tabletPadding = 24;
    static constexpr double phonePadding = 16;
    static constexpr double formCardPadding = 32;
    static constexpr double formCardRadius = 20;

    using QObject::QObject;

    /// The padding given (zero or more), else 24 on a tablet and 16 otherwise.
    Q_INVOKABLE static double padding(bool tablet, double given = -1);
    /// The smaller of `maxWidth` and the available width (never negative).
    Q_INVOKABLE static double constrainedWidth(double available, double maxWidth);
    /// The height a tablet page's body takes at least, so that a short form
    /// card stands in the middle of the viewport: viewport less the vertical
    /// padding, never negative.
    Q_INVOKABLE static double bodyMinHeight(double viewportHeight, double topPadding, double bottomPadding);
};
