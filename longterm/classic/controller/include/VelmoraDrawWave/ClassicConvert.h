// The one place where records of the older build become the engine's records and back. The two
// builds number beat classes differently (the older artefact class is 8, the engine's is 4).
#pragma once

#include <VelmoraDrawWave/ClassicRecords.h>
#include <VelmoraDrawWave/VelmoraDrawWaveExport.h>

#include <HolterBase/Kinds.h>

struct tagDecResult;

namespace classic {

// The engine's beat class of an older class, and back. An older class outside 0..11 gives the
// engine's TEMPLATE_ALL; an engine class without an older counterpart (the unclassified and
// user-defined ones) gives -1 (TEMPLATE_ALL). The engine's three escape classes all become the
// older escape class, whose engine form is the ventricular escape.
VELMORADRAWWAVE_EXPORT ::ETemplateType ToEngineTemplateType(int olderClass);
VELMORADRAWWAVE_EXPORT ETemplateType FromEngineTemplateType(int engineClass);

// The beat in the other build's record: position, RR, class (converted as above), sub-template,
// prematurity and lead; the engine's further fields are 0 in a converted beat and dropped on the
// way back.
VELMORADRAWWAVE_EXPORT ::tagDecResult ToEngineBeat(const tagDecResult& beat);
VELMORADRAWWAVE_EXPORT tagDecResult FromEngineBeat(const ::tagDecResult& beat);

}  // namespace classic
