/*
 * Computes padding, content width and body height from the arguments alone; a negative padding
 * stands for none given, and sizes stop at zero.
 */
#include "PageFrame.h"

#include <algorithm>

double PageFrame::padding(bool tablet, double given)
{
    if (given >= 0)
        return given;
    return tablet ? tabletPadding : phonePadding;
}

double PageFrame::constrainedWidth(double available, double maxWidth)
{
    return std::max(0.0, std::min(available, maxWidth));
}

double PageFrame::bodyMinHeight(double viewportHeight, double topPadding, double bottomPadding)
{
    return std::max(0.0, viewportHeight - topPadding - bottomPadding);
}
