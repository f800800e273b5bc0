/*
 * Turns the layout's width and the fold state into pane widths in a single pass. A hinge that
 * leaves both sides enough room overrides the width threshold as well as the fixed list width.
 */
#include "MasterDetailGeometry.h"

#include <algorithm>

MasterDetailGeometry MasterDetailGeometry::compute(
    double available, double windowWidth, const FoldState& fold, std::optional<double> originX)
{
    MasterDetailGeometry result;
    std::optional<double> hingeListWidth;
    double hingeWidth = 0;
    if (fold.posture == FoldState::Posture::HalfOpenVerticalHinge && fold.hinge) {
        hingeWidth = fold.hinge->width();
        const double x = originX.value_or(windowWidth - available);
        const double largest = available - minDetailWidth - hingeWidth;
        // Without this test std::clamp could get an upper bound below its lower one, which it does
        // not allow. With 700 available and a 20 wide hinge, largest is 260, so a hinge at 350
        // gives a 260 list.
        if (largest >= minListWidth)
            hingeListWidth = std::clamp(fold.hinge->left() - x, minListWidth, largest);
    }

    result.twoPane = available >= twoPaneMinWidth || hingeListWidth.has_value();
    if (!result.twoPane) {
        result.listWidth = available;
        return result;
    }
    if (hingeListWidth) {
        result.splitAtHinge = true;
        result.listWidth = *hingeListWidth;
        result.gapWidth = hingeWidth;
    } else {
        result.listWidth = listWidthTwoPane;
        result.gapWidth = dividerWidth;
    }
    result.detailWidth = std::max(0.0, available - result.listWidth - result.gapWidth);
    return result;
}
