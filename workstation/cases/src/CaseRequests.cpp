// The case services' requests: the registered ones, or a stand-in that fails them all.
#include <WorkstationCases/CaseRequests.h>

#include <atomic>

namespace workstation {

namespace {

// Stands in until real requests are registered, so callers need no null test. Requests with a
// result answer 1, a failure, AddCheck answers an empty id text, and output parameters are left
// untouched.
class NoRequests final : public ICaseRequests {
public:
    std::u16string AddCheck(const tagECGCheckList&, const tagECGPatient&, const tagDeviceSet&, uint32_t) override
    {
        return {};
    }
    int ModifyCheck(const std::u16string&, const tagECGCheckList&, const tagECGPatient&, const tagDeviceSet&) override
    {
        return 1;
    }
    int CollectComplete(const std::u16string&, const std::u16string&, int) override { return 1; }
    int SaveResult(const std::u16string&, int, const std::u16string&, const tagECGResult&, int) override { return 1; }
    int GetResult(const std::u16string&, tagECGResult&) override { return 1; }
    int SaveFile(const std::u16string&, int, const std::u16string&) override { return 1; }
    int GetFileList(const std::u16string&, std::vector<tagFileList>&) override { return 1; }
    int GetFile(int, int, int, const std::u16string&, std::u16string&) override { return 1; }
    int UpdateFile(const std::u16string&, int, const std::u16string&) override { return 1; }
    int SaveLocalConclusion(const std::u16string&, const tagECGResult&) override { return 1; }
    // Log lines are dropped while nothing is registered.
    void LogInfo(const std::string&) override {}
};

NoRequests gNoRequests;
// Not owned: whoever registers an object must keep it alive while callers may still use it.
std::atomic<ICaseRequests*> gRequests{nullptr};

}  // namespace

// The pointer is loaded once, so the test and the returned reference concern the same object even
// if another thread registers a new one meanwhile.
ICaseRequests& CaseRequests()
{
    ICaseRequests* requests = gRequests.load();
    return requests != nullptr ? *requests : gNoRequests;
}

void SetCaseRequests(ICaseRequests* requests)
{
    gRequests.store(requests);
}

}  // namespace workstation
