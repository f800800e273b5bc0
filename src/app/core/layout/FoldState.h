#pragma once

#include <QList>
#include <QRectF>

#include <optional>

class QQuickWindow;

/// One physical feature of the display that the platform reports for the
/// view: a cutout (camera notch), a fold or a hinge.
struct DisplayFeature
{
    enum class Type { Cutout, Fold, Hinge };
    enum class State { Unknown, Flat, HalfOpened };

    Type type = Type::Fold;
    State state = State::Unknown;
    QRectF rect;
};

/// The posture of a foldable display: the master-detail layout splits at a
/// vertical hinge in the book posture. Desktop windows report no display
/// features, so they are always flat without a hinge.
struct FoldState
{
    enum class Posture { Flat, HalfOpenHorizontalHinge, HalfOpenVerticalHinge };

    Posture posture = Posture::Flat;
    std::optional<QRectF> hinge;

    /// The first feature that is not a cutout decides: half-opened gives the
    /// tabletop posture when it is wider than tall, else the book posture;
    /// any other state is flat with its rectangle as hinge; none is flat.
    static FoldState fromFeatures(const QList<DisplayFeature>& features);
    /// The posture of the display showing `window`. Qt reports no display
    /// features on desktop platforms, so this is `fromFeatures({})`.
    static FoldState of(const QQuickWindow* window);

    bool operator==(const FoldState& other) const = default;
};
