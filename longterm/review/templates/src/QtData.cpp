/*
 * Gives the QT code one access point for its data: an installed source if there is one, otherwise
 * a fallback that reads hourly heart rates from the engine.
 */
#include <HolterTemplates/QtData.h>

#include <HolterEngine/HolterDataManager.h>

#include <atomic>

namespace {

class CEngineQtData final : public IQtData {
public:
    IHolterViewData* ViewData() override { return nullptr; }
    CHolterVectorData<SHourHRInfo>* GetHRHourInfo() override
    {
        return CHolterDataManager::GetInstance()->GetHRHourInfo();
    }
};

std::atomic<IQtData*> g_qtData{nullptr};

}  // namespace

IQtData* QtData()
{
    static CEngineQtData engine;
    IQtData* data = g_qtData.load();
    return data != nullptr ? data : &engine;
}

// The object is not owned here, so it must stay alive while installed. Null brings the engine
// fallback back, and the previous pointer is returned for restoring.
IQtData* SetQtData(IQtData* data) { return g_qtData.exchange(data); }
