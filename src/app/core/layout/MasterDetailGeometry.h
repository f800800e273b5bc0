#pragma once

#include "FoldState.h"

#include <optional>

/// How the master-detail layout divides its width: one pane below 781, else
/// a 360-wide list, a 1-pixel divider and the detail; in the book posture of
/// a foldable it splits at the hinge instead when both sides get enough room
/// (list at least 200, detail at least 420).
struct MasterDetailGeometry
{
    static constexpr double twoPaneMinWidth = 781;
    static constexpr double listWidthTwoPane = 360;
    static constexpr double dividerWidth = 1;
    static constexpr double minListWidth = 200;
    static constexpr double minDetailWidth = 420;

    bool twoPane = false;
    /// The list's width in two-pane mode (the whole width in one-pane mode).
    double listWidth = 0;
    /// The gap after the list: the divider, or the hinge's width.
    double gapWidth = 0;
    bool splitAtHinge = false;
    double detailWidth = 0;

    /// `available` is the layout's own width, `windowWidth` the view's;
    /// `originX` is where the layout starts in the window when measured
    /// (else everything outside it is taken to lie to its left).
    static MasterDetailGeometry compute(double available, double windowWidth, const FoldState& fold,
        std::optional<double> originX = std::nullopt);
};
