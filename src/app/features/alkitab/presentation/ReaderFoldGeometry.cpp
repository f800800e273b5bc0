/*
 * Places the reader's parts around a hinge by moving the hinge from window to body coordinates and
 * clamping the result. A vertical hinge becomes the gap beside a panel if both sides have room;
 * otherwise the reader stands alone or the width is split without regard to the hinge.
 */
#include "ReaderFoldGeometry.h"

#include <algorithm>

namespace ReaderFoldGeometry {

namespace {
constexpr double minimumPanel = 200;
constexpr double maximumPanel = 360;
constexpr double minimumReader = 360;
} // namespace

BookSplit bookSplit(double width, const QRectF &hinge, double bodyLeft)
{
    BookSplit split;
    const double left = hinge.left() - bodyLeft;
    // With bodyLeft 80, width 900 and a hinge from 400 to 420, the panel is 320 wide, the gap 20,
    // and the reader starts at 340.
    if (left >= minimumPanel && left + hinge.width() < width) {
        split.panelWidth = left;
        split.gapWidth = hinge.width();
        split.readerX = left + hinge.width();
        return split;
    }
    if (left < minimumPanel) {
        split.gapWidth = std::clamp(hinge.right() - bodyLeft, 0.0, std::max(0.0, width));
        split.readerX = split.gapWidth;
        return split;
    }
    const double panel = std::clamp(0.4 * width, minimumPanel, maximumPanel);
    // Width 600 gives a panel of 240 and leaves 359 after the divider, just too little, so the
    // reader keeps the full width.
    if (width - panel - 1 < minimumReader)
        return split;
    split.panelWidth = panel;
    split.divider = true;
    split.readerX = panel + 1;
    return split;
}

TabletopSplit tabletopSplit(double height, const QRectF &hinge, double bodyTop)
{
    TabletopSplit split;
    split.readerHeight = std::clamp(hinge.top() - bodyTop, 0.0, std::max(0.0, height));
    split.gapHeight = hinge.height();
    split.controlsY = split.readerHeight + split.gapHeight;
    return split;
}

} // namespace ReaderFoldGeometry
