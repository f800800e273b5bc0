/*
 * Reduces the reported display features to one posture and hinge, taking the first feature that is
 * not a cutout and ignoring those after it.
 */
#include "FoldState.h"

FoldState FoldState::fromFeatures(const QList<DisplayFeature>& features)
{
    for (const DisplayFeature& feature : features) {
        if (feature.type == DisplayFeature::Type::Cutout)
            continue;
        FoldState state;
        state.hinge = feature.rect;
        // A square rectangle counts as a vertical hinge, since the width must exceed the height.
        if (feature.state == DisplayFeature::State::HalfOpened) {
            state.posture = feature.rect.width() > feature.rect.height() ? Posture::HalfOpenHorizontalHinge
                                                                         : Posture::HalfOpenVerticalHinge;
        }
        return state;
    }
    return {};
}

FoldState FoldState::of(const QQuickWindow*)
{
    return fromFeatures({});
}
