/*
 * Works out where a strip's scroll position should go for a slider action. Forward steps are
 * refused, not shortened, when the shown stretch would pass the last frame; other actions give -1.
 */
#include <PluginFrame/StripScroll.h>

#include <QAbstractSlider>

#include <algorithm>

namespace plugin {

int StripScrollTarget(int action, int position, int sliderPosition, int unit, int shown, int frames)
{
    const int p = position;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return p > 0 ? p - 1 : p;
    // With unit 100, shown 500 and frames 1000, position 4 may move to 5, but 5 stays.
    case QAbstractSlider::SliderSingleStepAdd: return (p + 1) * unit + shown <= frames ? p + 1 : p;
    case QAbstractSlider::SliderPageStepSub: return std::max(0, p - 10);
    case QAbstractSlider::SliderPageStepAdd: return (p + 10) * unit + shown <= frames ? p + 10 : p;
    case QAbstractSlider::SliderMove: return sliderPosition;
    default: return -1;
    }
}

}  // namespace plugin
