// A stand-in of the blood-pressure module's library for the entry object's tests: GetAbpDlg makes
// an ItAbp object that keeps, for each of its slots, how often it was called and the addresses
// (or, for texts, the values) of the arguments it was given, and answers what the test set.
#include <ItAbp.h>

#include <mutex>
#include <string>
#include <vector>

// C linkage keeps the function names unmangled, so they can be looked up by name in the loaded
// library; default visibility exports them even in a build that hides symbols.
#define STANDIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Slots 1 to 6 stand for the six interface methods below and index 0 is noted by none of them. The
// one lock guards every field.
struct StandInAbpRecord {
    std::mutex lock;
    int calls[7] = {};
    std::vector<const void*> arguments[7];
    std::string text[7];
    std::vector<std::string> packages;
    int answer[7] = {};
    int released = 0;
};

// The record is a function-local static, made on first use and shared by all objects, so its
// counts can still be read after an object is deleted.
StandInAbpRecord& StandIn()
{
    static StandInAbpRecord record;
    return record;
}

// The slot must lie in 0 to 6, as it indexes the arrays unchecked. Only the count adds up:
// arguments and text are replaced, so they describe the last call.
int Note(int slot, std::vector<const void*> arguments, std::string text = {})
{
    StandInAbpRecord& record = StandIn();
    std::lock_guard<std::mutex> held(record.lock);
    ++record.calls[slot];
    // Bare addresses are kept, which may dangle once the call returns; they serve for comparing,
    // not for dereferencing.
    record.arguments[slot] = std::move(arguments);
    record.text[slot] = std::move(text);
    return record.answer[slot];
}

class StandInAbp final : public ItAbp {
public:
    ~StandInAbp() override
    {
        std::lock_guard<std::mutex> held(StandIn().lock);
        ++StandIn().released;
    }
    int ReadRecorderFile(tagECGCheckList& checkList, tagECGPatient& patient, tagDeviceSet& deviceSet,
                         uint32_t& flags, const std::string& dataPath) override
    {
        return Note(1, {&checkList, &patient, &deviceSet, &flags}, dataPath);
    }
    int ShowAbpReview(AbpCaseFiles& files, tagECGCheckList& checkList, tagECGPatient& patient,
                      tagDeviceSet& deviceSet, tagECGResult& result, uint32_t& flags, int16_t& changes) override
    {
        return Note(2, {&files, &checkList, &patient, &deviceSet, &result, &flags, &changes});
    }
    int ExportAbpCases(const std::string& folder, const std::vector<AbpCaseFiles>& files,
                       const std::vector<tagECGCheckList>& checkLists, const std::vector<tagECGPatient>& patients,
                       const std::vector<tagDeviceSet>& deviceSets, const std::vector<tagECGResult>& results) override
    {
        return Note(3, {&files, &checkLists, &patients, &deviceSets, &results}, folder);
    }
    int ImportAbpCases(const std::string& workFolder, const std::vector<std::string>& packages,
                       std::vector<tagECGCheckList>& checkLists, std::vector<tagECGPatient>& patients,
                       std::vector<tagDeviceSet>& deviceSets, std::vector<tagECGResult>& results,
                       std::vector<uint32_t>& flags, std::vector<AbpCaseFiles>& files) override
    {
        {
            // This inner scope gives the lock back before Note takes it; std::mutex is not
            // recursive, so holding it across Note would be undefined, typically a deadlock.
            std::lock_guard<std::mutex> held(StandIn().lock);
            StandIn().packages = packages;
        }
        return Note(4, {&checkLists, &patients, &deviceSets, &results, &flags, &files}, workFolder);
    }
    int ShowSystemSet() override { return Note(5, {}); }
    int PrintNotice(platform::ui::DeviceContext* dc, CPrintInfo* info) override { return Note(6, {dc, info}); }
};

}  // namespace

// Each call makes a new object that the caller must delete; the destructor counts that deletion.
STANDIN_EXPORT ItAbp* GetAbpDlg() { return new StandInAbp(); }

// What the test reads and sets.
STANDIN_EXPORT void StandInAbpReset()
{
    StandInAbpRecord& record = StandIn();
    std::lock_guard<std::mutex> held(record.lock);
    for (int slot = 0; slot < 7; ++slot) {
        record.calls[slot] = 0;
        record.arguments[slot].clear();
        record.text[slot].clear();
        record.answer[slot] = 0;
    }
    record.packages.clear();
    record.released = 0;
}
STANDIN_EXPORT void StandInAbpAnswer(int slot, int answer)
{
    std::lock_guard<std::mutex> held(StandIn().lock);
    StandIn().answer[slot] = answer;
}
STANDIN_EXPORT int StandInAbpCalls(int slot)
{
    std::lock_guard<std::mutex> held(StandIn().lock);
    // A negative slot asks for the number of destroyed objects instead of a call count.
    return slot < 0 ? StandIn().released : StandIn().calls[slot];
}
// The argument addresses of a slot's last call; the count.
STANDIN_EXPORT int StandInAbpArguments(int slot, const void** out, int capacity)
{
    std::lock_guard<std::mutex> held(StandIn().lock);
    const std::vector<const void*>& arguments = StandIn().arguments[slot];
    int n = 0;
    // At most `capacity` addresses are written, but the full count is returned: after
    // ImportAbpCases a capacity of 4 fills four entries and returns 6.
    for (; n < capacity && n < static_cast<int>(arguments.size()); ++n)
        out[n] = arguments[static_cast<size_t>(n)];
    return static_cast<int>(arguments.size());
}
// The text argument of a slot's last call (the packages of slot 4 joined by '|').
STANDIN_EXPORT const char* StandInAbpText(int slot, int packages)
{
    // Static storage keeps the returned pointer alive after the return; the next call, for
    // whichever slot, overwrites the text.
    static std::string copy;
    std::lock_guard<std::mutex> held(StandIn().lock);
    copy = StandIn().text[slot];
    if (packages != 0) {
        // Every package is followed by the bar, the last one too: "a" and "b" give "a|b|".
        copy.clear();
        for (const std::string& p : StandIn().packages)
            copy += p + "|";
    }
    return copy.c_str();
}
