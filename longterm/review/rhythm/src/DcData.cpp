/*
 * Chooses where the capacity results come from: DcData() hands out the provider last set through
 * SetDcData, or the built-in engine one while none is set.
 */
#include <HolterRhythm/DcData.h>

#include <HolterEngine/HolterDCAnalyse.h>
#include <HolterEngine/HolterDataManager.h>

#include <atomic>

namespace {

class CEngineDcData final : public IDcData {
public:
    void Run(HolterDCACMap*& dc, HolterDCACMap*& ac) override
    {
        {
            CHolterDCAnalyse runner;
            runner.InitParam();
            runner.Analyse();
        }
        CHolterDataManager* store = CHolterDataManager::GetInstance();
        dc = store->GetDCRst();
        ac = store->GetACRst();
    }
    IHolterViewData* Beats() override { return nullptr; }
};

std::atomic<IDcData*> g_dcData{nullptr};

}  // namespace

IDcData* DcData()
{
    static CEngineDcData engine;
    IDcData* data = g_dcData.load();
    return data != nullptr ? data : &engine;
}

// Returns the provider set before, so a caller can put it back; null selects the engine's.
IDcData* SetDcData(IDcData* data) { return g_dcData.exchange(data); }
