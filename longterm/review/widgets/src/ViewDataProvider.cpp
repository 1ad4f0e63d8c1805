/*
 * Answers the widgets' questions about a recording through IHolterViewData by passing them on to
 * the engine. The beat, heart rate, ST event and hourly containers come from CHolterDataManager as
 * pointers; lookups and edits go to CHolterDataGetSingleton. The adapter holds no data and asks
 * for the instance again on each call, so it keeps no pointer that could go stale. Callers reach
 * it through EngineViewData, which hands out one shared object.
 */
#include <HolterWidgets/ViewDataProvider.h>

#include <HolterEngine/HolterDataGetSingleton.h>

namespace {

class CEngineViewData final : public IHolterViewData {
public:
    CHolterMapData<tagDecResult>* GetQrsRst() override { return CHolterDataManager::GetInstance()->GetQrsRst(); }
    CHolterVectorData<SHRInfo>* GetMinHRInfo() override { return CHolterDataManager::GetInstance()->GetMinHRInfo(); }
    HolterSTEventMap* GetSTEventRst() override { return CHolterDataManager::GetInstance()->GetSTEventRst(); }
    CHolterVectorData<STIBHourInfo>* GetTIBHourInfo() override
    {
        return CHolterDataManager::GetInstance()->GetTIBHourInfo();
    }
    bool GetPreResult(tagDecResult& out, int r, bool sameType) override
    {
        CHolterDataGetSingleton* data = CHolterDataGetSingleton::GetInstance();
        // The null test comes first, so without an instance the answer is false and `out` keeps
        // what the caller put in.
        return data != nullptr && data->GetPreResult(out, r, sameType);
    }
    bool GetNextResult(tagDecResult& out, int r, bool sameType) override
    {
        CHolterDataGetSingleton* data = CHolterDataGetSingleton::GetInstance();
        return data != nullptr && data->GetNextResult(out, r, sameType);
    }
    int GetNearestRPos(int position) override
    {
        CHolterDataGetSingleton* data = CHolterDataGetSingleton::GetInstance();
        // Without an instance the result is -1, which the caller must tell apart from a real
        // position.
        return data != nullptr ? data->GetNearestRPos(position) : -1;
    }
    void CalcPacePos(std::vector<int>& out, int from, int to) override
    {
        // Without an instance `out` is not cleared, so entries from an earlier call stay in it.
        if (CHolterDataGetSingleton* data = CHolterDataGetSingleton::GetInstance())
            data->CalcPacePos(out, from, to);
    }
    bool GetQRSEventInfo(SEvent& out, int position, EEventType type) override
    {
        CHolterDataGetSingleton* data = CHolterDataGetSingleton::GetInstance();
        return data != nullptr && data->GetQRSEventInfo(out, position, type);
    }
    bool GetEvent(std::vector<SEvent*>& out, EEventType type) override
    {
        CHolterDataGetSingleton* data = CHolterDataGetSingleton::GetInstance();
        return data != nullptr && data->GetEvent(out, type);
    }
    void InsertSTEvent(SSTEvent& event) override
    {
        if (CHolterDataGetSingleton* data = CHolterDataGetSingleton::GetInstance())
            data->InsertSTEvent(event, 1);
    }
    void ModifySTEvent(SSTEvent& event, SSTEvent& old) override
    {
        if (CHolterDataGetSingleton* data = CHolterDataGetSingleton::GetInstance())
            data->ModifySTEvent(event, old);
    }
    // A fixed answer: it does not depend on whether an engine instance exists at the moment.
    bool OffersBeatEdits() const override { return true; }
    // The engine frees the stored record: it is given a copy.
    void DeleteSTEvent(SSTEvent& event) override
    {
        SSTEvent copy = event;
        if (CHolterDataGetSingleton* data = CHolterDataGetSingleton::GetInstance())
            data->DeleteSTEvent(copy, 0);
    }
};

}  // namespace

IHolterViewData* EngineViewData()
{
    // Built on the first call and kept until the program ends; the caller gets a borrowed pointer
    // and must not delete it.
    static CEngineViewData engine;
    return &engine;
}
