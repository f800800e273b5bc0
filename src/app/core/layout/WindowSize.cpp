/*
 * Sorts a view width into size classes by testing the largest threshold first; isTablet builds on
 * that result, while isCoverScreen has its own limit.
 */
#include "WindowSize.h"

WindowSize::Value WindowSize::of(double windowWidth)
{
    if (windowWidth >= expandedMinWidth)
        return Expanded;
    if (windowWidth >= mediumMinWidth)
        return Medium;
    return Compact;
}

bool WindowSize::isTablet(double windowWidth)
{
    return of(windowWidth) != Compact;
}

bool WindowSize::isCoverScreen(double windowWidth)
{
    return windowWidth < coverScreenMaxWidth;
}
