// The strip the analysis saves of an event it found: no caption, the event's type, bounds and
// heart rate, and the default layout (centred on one second after the begin).
#pragma once

#include <HolterResults.h>

namespace holter_engine {

inline SSegment EventStrip(const SEvent& event)
{
    SSegment strip;  // the record's defaults are the layout the saved strips use
    strip.Type = event.Type;
    strip.Begin = event.Begin;
    strip.End = event.End;
    strip.HeartRate = event.HeartRate;
    return strip;
}

}  // namespace holter_engine
