#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

/// The three window size classes by the width of the view, and the width
/// tests that screens choose their arrangements by. In QML:
/// `WindowSize.of(Window.width) === WindowSize.Expanded`.
class WindowSize : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    enum Value { Compact, Medium, Expanded };
    Q_ENUM(Value)

    static constexpr double mediumMinWidth = 600;
    static constexpr double expandedMinWidth = 840;
    static constexpr double coverScreenMaxWidth = 400;

    using QObject::QObject;

    /// Expanded from 840, medium from 600, compact below.
    Q_INVOKABLE static WindowSize::Value of(double windowWidth);
    /// At least 600 wide: screens switch to their tablet arrangement.
    Q_INVOKABLE static bool isTablet(double windowWidth);
    /// Below 400 wide (the outer screen of a foldable).
    Q_INVOKABLE static bool isCoverScreen(double windowWidth);
};
