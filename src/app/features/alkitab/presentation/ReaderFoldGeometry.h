#pragma once

#include <QRectF>

/// How the reader splits its body around a hinge. All values in logical
/// pixels, relative to the body's own top-left corner.
namespace ReaderFoldGeometry {

/// The book posture (vertical hinge): the book panel on the left, the
/// reader on the right.
struct BookSplit
{
    /// Width of the book panel; 0 when none is shown.
    double panelWidth = 0;
    /// Blank space between the panel (or the body's left edge) and the reader.
    double gapWidth = 0;
    /// A 1-pixel divider stands after the panel instead of a gap.
    bool divider = false;
    /// Where the reader starts.
    double readerX = 0;

    bool operator==(const BookSplit &) const = default;
};

/// The tabletop posture (horizontal hinge): the reader above, the controls below.
struct TabletopSplit
{
    double readerHeight = 0;
    double gapHeight = 0;
    /// Where the controls start.
    double controlsY = 0;

    bool operator==(const TabletopSplit &) const = default;
};

/// `width` is the body's width, `bodyLeft` its left edge in window coordinates.
BookSplit bookSplit(double width, const QRectF &hinge, double bodyLeft);
/// `height` is the body's height, `bodyTop` its top edge in window coordinates.
TabletopSplit tabletopSplit(double height, const QRectF &hinge, double bodyTop);

} // namespace ReaderFoldGeometry
