/*
 * Chooses where the summary pages get their data: a source installed with SetSummaryData wins, and
 * while none is installed the calls go to a static adapter over CHolterDataManager.
 */
#include <HolterSummary/SummaryData.h>

#include <HolterEngine/HolterDataManager.h>

#include <atomic>

namespace {

class CEngineSummaryData final : public ISummaryData {
public:
    SOverViewInfo* GetOverViewInfo() override { return CHolterDataManager::GetInstance()->GetOverViewInfo(); }
    CHolterVectorData<SHourHRInfo>* GetHRHourInfo() override
    {
        return CHolterDataManager::GetInstance()->GetHRHourInfo();
    }
    CHolterMapData<CHolterMapData<SSTEvent>>* GetSTEventRst() override
    {
        return CHolterDataManager::GetInstance()->GetSTEventRst();
    }
    bool OffersEdits() const override { return true; }
};

std::atomic<ISummaryData*> g_summaryData{nullptr};

}  // namespace

ISummaryData* SummaryData()
{
    static CEngineSummaryData engine;
    ISummaryData* data = g_summaryData.load();
    return data != nullptr ? data : &engine;
}

// Returns the source it replaces, null if none was set; passing null brings the engine source
// back.
ISummaryData* SetSummaryData(ISummaryData* data) { return g_summaryData.exchange(data); }
