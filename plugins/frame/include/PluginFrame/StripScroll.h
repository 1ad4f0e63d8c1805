// The scroll rule of the plug-ins' recording strips: a line step of one scroll unit, a page of
// ten, never past the start and never so far that the shown samples would run past the end.
#pragma once

namespace plugin {

// The position a scroll-bar action (QAbstractSlider::SliderAction) moves to from `position`;
// `sliderPosition` is the thumb's for a drag. `unit` samples per scroll unit, `shown` samples on
// the strip, `frames` in the recording. -1 for an action the rule does not handle.
int StripScrollTarget(int action, int position, int sliderPosition, int unit, int shown, int frames);

}  // namespace plugin
