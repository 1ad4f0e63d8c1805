/*
 * Hands out the source of HRT results: the one installed through SetHrtData, else a static
 * fallback that asks CHolterDataManager and has no beats. Installing null brings the fallback
 * back.
 */
#include <HolterRhythm/HrtData.h>

#include <HolterEngine/HolterDataManager.h>

#include <atomic>

namespace {

class CEngineHrtData final : public IHrtData {
public:
    CHolterMapData<SHRTResult>* GetHRTRst() override { return CHolterDataManager::GetInstance()->GetHRTRst(); }
    IHolterViewData* Beats() override { return nullptr; }
};

std::atomic<IHrtData*> g_hrtData{nullptr};

}  // namespace

IHrtData* HrtData()
{
    static CEngineHrtData engine;
    IHrtData* data = g_hrtData.load();
    return data != nullptr ? data : &engine;
}

IHrtData* SetHrtData(IHrtData* data) { return g_hrtData.exchange(data); }
