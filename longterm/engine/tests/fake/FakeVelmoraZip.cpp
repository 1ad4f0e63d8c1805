// A scripted stand-in for the long-term algorithm library, for the engine's tests only (built
// outside the program folder). It exports the entries the runners bind, each answering what
// the test scripted and recording its calls; FAKE_ZIP_PARTIAL leaves some entries out, as a
// library that lacks them would. Like the real library it never exports GetAdvancePAC,
// BeatClassify or MixdmlstChooseLead.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct Script {
    std::mutex lock;
    std::map<std::string, int> answers;
    std::map<std::string, int> calls;
    std::map<std::string, int> lastArgument;
};

Script& TheScript()
{
    static Script script;
    return script;
}

int Called(const char* name, int argument = 0)
{
    Script& script = TheScript();
    std::lock_guard<std::mutex> lock(script.lock);
    ++script.calls[name];
    script.lastArgument[name] = argument;
    auto it = script.answers.find(name);
    return it == script.answers.end() ? 0 : it->second;
}

}  // namespace

// ---- Control of the stand-in ----

FAKE_EXPORT void FakeZipScript(const char* entry, int answer)
{
    std::lock_guard<std::mutex> lock(TheScript().lock);
    TheScript().answers[entry] = answer;
}

FAKE_EXPORT int FakeZipCalls(const char* entry)
{
    std::lock_guard<std::mutex> lock(TheScript().lock);
    auto it = TheScript().calls.find(entry);
    return it == TheScript().calls.end() ? 0 : it->second;
}

FAKE_EXPORT int FakeZipLastArgument(const char* entry)
{
    std::lock_guard<std::mutex> lock(TheScript().lock);
    auto it = TheScript().lastArgument.find(entry);
    return it == TheScript().lastArgument.end() ? 0 : it->second;
}

// ---- Entries with their real signatures ----

FAKE_EXPORT int UpdateBeatPara(int32_t* marks, int32_t* percents, const int32_t* r, int32_t limit)
{
    return Called("UpdateBeatPara", limit);
}
FAKE_EXPORT int FreeQrsMemory() { return Called("FreeQrsMemory"); }
FAKE_EXPORT int FreeBeatMemoryHolter() { return Called("FreeBeatMemoryHolter"); }

// ---- Entries that are only looked up by the engine's tests ----

#define FAKE_ENTRY(name) \
    FAKE_EXPORT int name() { return Called(#name); }

FAKE_ENTRY(QrsdetHolter)
FAKE_ENTRY(BeatDetAnalyHolterDLL)
FAKE_ENTRY(BeatReClassify)
FAKE_ENTRY(ChooseLeadPravk)
FAKE_ENTRY(rhymthout)
FAKE_ENTRY(HPaceClass)
FAKE_ENTRY(QTSynDetect)
FAKE_ENTRY(ac)
FAKE_ENTRY(holter_hrt)
FAKE_ENTRY(AutoPowerSpectrum)
FAKE_ENTRY(RF)
FAKE_ENTRY(PhaseFrequency)
FAKE_ENTRY(Xcorr)
FAKE_ENTRY(PIH)
FAKE_ENTRY(HCCHRVAnalyse)
FAKE_ENTRY(HHRVAnalyse)
FAKE_ENTRY(SAECG_Detect)
FAKE_ENTRY(PowerSpectrum)
#ifndef FAKE_ZIP_PARTIAL
FAKE_ENTRY(calST)
FAKE_ENTRY(dc)
FAKE_ENTRY(TWAProcInterface)
#endif
