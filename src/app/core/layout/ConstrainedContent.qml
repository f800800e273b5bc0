import QtQuick
import Orvelia

// Places its one child at the top centre, at most `maxWidth` wide and as
// tall as this item (whose own height, unless set, is the child's). It does
// not scroll; the child scrolls itself.
Item {
    id: frame

    default property Item child
    property real maxWidth: Infinity

    implicitWidth: child ? child.implicitWidth : 0
    implicitHeight: child ? child.implicitHeight : 0

    onChildChanged: {
        if (child)
            child.parent = frame
    }

    Binding {
        target: frame.child
        property: "width"
        value: PageFrame.constrainedWidth(frame.width, frame.maxWidth)
        when: frame.child !== null
    }
    Binding {
        target: frame.child
        property: "x"
        value: (frame.width - PageFrame.constrainedWidth(frame.width, frame.maxWidth)) / 2
        when: frame.child !== null
    }
    Binding {
        target: frame.child
        property: "height"
        value: frame.height
        when: frame.child !== null
    }
}
