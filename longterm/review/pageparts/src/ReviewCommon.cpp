// The review pages' shared helpers.
#include <HolterPageParts/ReviewCommon.h>

#include <HolterBase/HolterGlobalParam.h>
#include <HolterCases/PatientManager.h>

namespace holter_review {

// Whole seconds stay in integers and only the rest goes through float, so precision does not fall
// late in a long recording. Position 1050 at 200 Hz is 5 seconds and 50 samples, giving 5250.
int64_t SampleToMs(int64_t position, int rate)
{
    if (rate <= 0)
        return 0;
    const int64_t whole = position / rate;
    const int64_t rest = position % rate;
    return whole * 1000 + static_cast<int64_t>(static_cast<float>(rest) * 1000.0f / static_cast<float>(rate));
}

// Built-in types and user types have separate command ranges; the offset within the range is added
// to the first type of its kind. RangeRelabelTypeFromCommand does the same for its own ranges.
int RelabelTypeFromCommand(unsigned id)
{
    if (id >= ID_RELABEL_FIRST && id < ID_RELABEL_FIRST + kBuiltInBeatTypes)
        return static_cast<int>(id - ID_RELABEL_FIRST);
    if (id >= ID_RELABEL_USER_FIRST && id <= ID_RELABEL_USER_LAST)
        return kUserBeatTypeFirst + static_cast<int>(id - ID_RELABEL_USER_FIRST);
    return kNoCommandType;
}

int RangeRelabelTypeFromCommand(unsigned id)
{
    if (id >= ID_RANGE_RELABEL_FIRST && id < ID_RANGE_RELABEL_FIRST + kBuiltInBeatTypes)
        return static_cast<int>(id - ID_RANGE_RELABEL_FIRST);
    if (id >= ID_RANGE_RELABEL_USER_FIRST && id <= ID_RANGE_RELABEL_USER_LAST)
        return kUserBeatTypeFirst + static_cast<int>(id - ID_RANGE_RELABEL_USER_FIRST);
    return kNoCommandType;
}

int InsertEventTypeFromCommand(unsigned id)
{
    if (id >= ID_INSERT_EVENT_FIRST && id <= ID_INSERT_EVENT_LAST)
        return CHolterGlobalParamSingleton::GetInstance()->GetEventTypeFromID(id);
    if (id >= ID_INSERT_USER_EVENT_FIRST && id <= ID_INSERT_USER_EVENT_LAST)
        return kUserEventTypeFirst + static_cast<int>(id - ID_INSERT_USER_EVENT_FIRST);
    return kNoCommandType;
}

bool CanEditCase()
{
    return CPatientManager::GetPatientInInstance()->GetClientType() != 0;
}

}  // namespace holter_review
