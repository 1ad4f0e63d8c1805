// The special-analysis plug-ins and the step that hands the current case to them
// (CItMgrFiles::OpenCase).
#include <WorkstationCases/SpecialReportBridge.h>

#include <WorkstationCases/CaseRequests.h>
#include <WorkstationCases/ItCaseRecord.h>
#include <WorkstationCases/ItMgrFiles.h>

#include <WorkstationCommon/LoginUser.h>
#include <WorkstationConfig/SystemSet.h>

#include <SpecialAnalysisPlugins.h>

#include <platform/Text.h>

#include <algorithm>
#include <array>
#include <vector>

namespace workstation {

namespace fs = std::filesystem;

namespace {

// Longest texts the examination's result keeps (its buffers hold one unit more).
constexpr std::size_t kDiagnosisMaxUnits = kEcgDiagnosisCapacity - 1;  // 3071
constexpr std::size_t kFeatureMaxUnits = kEcgFeatureCapacity - 1;      // 1023

constexpr std::array<const char*, 10> kLanguageNames = {"Chinese", "English", "Russian",    "France", "German",
                                                         "Spanish", "Itanian", "Portuguese", "Polish", "Czech"};

// A text as a zero-terminated exchange buffer of the plug-ins (cut to fit).
std::vector<char16_t> ExchangeBuffer(const std::u16string& text)
{
    std::vector<char16_t> buffer(kSpecialTextCapacity, u'\0');
    std::copy_n(text.begin(), std::min<std::size_t>(text.size(), kSpecialTextCapacity - 1), buffer.begin());
    return buffer;
}

// The text a plug-in left in an exchange buffer, read no further than the buffer.
std::u16string FromExchange(const std::vector<char16_t>& buffer)
{
    return std::u16string(buffer.data(), platform::FieldLength(buffer.data(), buffer.size()));
}

}  // namespace

const char* PluginLanguageName(int language)
{
    if (language < 0 || language >= static_cast<int>(kLanguageNames.size()))
        return kLanguageNames[1];
    return kLanguageNames[static_cast<std::size_t>(language)];
}

CSpecialReportBridge& CSpecialReportBridge::GetInstance()
{
    static CSpecialReportBridge bridge;
    return bridge;
}

CSpecialReportBridge::CSpecialReportBridge(const fs::path& folder) : folder_(folder) {}

void* CSpecialReportBridge::Entry(Plugin& plugin)
{
    std::lock_guard guard(lock_);
    if (!plugin.tried) {
        plugin.tried = true;
        plugin.handle.Open(plugin.library, folder_);
    }
    void* entry = plugin.handle ? plugin.handle.Symbol(plugin.entry) : nullptr;
    if (entry == nullptr) {
        const std::string why = plugin.handle ? plugin.handle.LastError()
                                              : platform::Library::PathFor(plugin.library, folder_).string() +
                                                    " cannot be loaded: " + plugin.handle.LastError();
        CaseRequests().LogInfo(std::string("CSpecialReportBridge: ") + plugin.library + " " + plugin.entry +
                               " missing, texts unchanged (" + why + ")");
    }
    return entry;
}

int CSpecialReportBridge::ShowVcgReport(const fs::path& inputPath, std::u16string& feature, std::u16string& diagnosis)
{
    auto show = reinterpret_cast<ShowVcgDiaExFn>(Entry(vcg_));
    if (show == nullptr)
        return 0;
    std::vector<char16_t> featureBuffer = ExchangeBuffer(feature);
    std::vector<char16_t> diagnosisBuffer = ExchangeBuffer(diagnosis);
    show(inputPath.string().c_str(), CSystemSet::GetInstance().Language, featureBuffer.data(), diagnosisBuffer.data(),
         kProductFolderName);
    feature = FromExchange(featureBuffer);
    diagnosis = FromExchange(diagnosisBuffer);
    return 0;
}

namespace {

int ShowThroughDialogEntry(void* entry, const fs::path& inputPath, std::u16string& feature, std::u16string& diagnosis)
{
    auto show = reinterpret_cast<ShowSpecialDlgFn>(entry);
    if (show == nullptr)
        return 0;
    std::vector<char16_t> featureBuffer = ExchangeBuffer(feature);
    std::vector<char16_t> diagnosisBuffer = ExchangeBuffer(diagnosis);
    show(inputPath.string().c_str(), featureBuffer.data(), diagnosisBuffer.data(), kProductFolderName,
         PluginLanguageName(CSystemSet::GetInstance().Language));
    feature = FromExchange(featureBuffer);
    diagnosis = FromExchange(diagnosisBuffer);
    return 0;
}

}  // namespace

int CSpecialReportBridge::ShowVlpReport(const fs::path& inputPath, std::u16string& feature, std::u16string& diagnosis)
{
    return ShowThroughDialogEntry(Entry(vlp_), inputPath, feature, diagnosis);
}

int CSpecialReportBridge::ShowHrvReport(const fs::path& inputPath, std::u16string& feature, std::u16string& diagnosis)
{
    return ShowThroughDialogEntry(Entry(hrv_), inputPath, feature, diagnosis);
}

// ---- the special-analysis step ----

namespace {

// A result text as it stands in its buffer (empty without one).
std::u16string ResultText(const char16_t* buffer, int32_t length, int32_t capacity)
{
    return platform::BufferText(buffer, length, capacity);
}

// Stores `text` (cut to `maxUnits`) as a result text. The old buffer may be smaller than the
// text (a record of the DICOM import has 512 units), so the text always goes into a fresh buffer
// of the full capacity, which replaces the old one.
void StoreResultText(char16_t*& buffer, int32_t& length, const std::u16string& text, std::size_t maxUnits)
{
    const std::size_t units = std::min(text.size(), maxUnits);
    auto* fresh = reinterpret_cast<char16_t*>(AllocRecordSamples(static_cast<uint32_t>(maxUnits + 1)));
    std::copy_n(text.begin(), units, fresh);
    fresh[units] = u'\0';
    delete[] reinterpret_cast<int16_t*>(buffer);
    buffer = fresh;
    length = static_cast<int32_t>(units);
}

// The plug-in of a record type with its input file kind; false for a type without one.
bool ShowPlugin(CSpecialReportBridge& bridge, CItCaseRecord& record, std::u16string& feature, std::u16string& diagnosis)
{
    using Show = int (CSpecialReportBridge::*)(const fs::path&, std::u16string&, std::u16string&);
    uint32_t kind = 0;
    Show show = nullptr;
    switch (record.Header.RecordType) {
    case EcgRecordType_Vcg: kind = kPluginVcg; show = &CSpecialReportBridge::ShowVcgReport; break;
    case EcgRecordType_Vlp: kind = kPluginVlp; show = &CSpecialReportBridge::ShowVlpReport; break;
    case EcgRecordType_Hrv: kind = kPluginHrv; show = &CSpecialReportBridge::ShowHrvReport; break;
    default: return false;
    }
    // A plug-in that cannot be given its input file still opens (on an old or missing file);
    // what it shows then is its own matter.
    fs::path input;
    static_cast<void>(record.WritePluginFile(input, kind));
    (bridge.*show)(input, feature, diagnosis);
    return true;
}

}  // namespace

int CItMgrFiles::OpenCase(int alwaysRun, CSpecialReportBridge* bridge)
{
    const CSystemSet& settings = CSystemSet::GetInstance();
    const bool direct = settings.Machine_Direct != 0 || (settings.UseGDT != 0 && settings.GDTGenerateType == 0);
    if (alwaysRun == 0 && !direct)
        return 1;

    // The old record leaves the manager, which goes on with an empty case.
    std::unique_ptr<CItCaseRecord> old = std::move(currentCase_);
    CurrentCase();
    if (!old)
        return 0;
    tagECGResult& result = old->Result;
    const std::u16string diagnosisBefore = ResultText(result.Diagnosis, result.DiagnosisLength, kEcgDiagnosisCapacity);
    const std::u16string featureBefore = ResultText(result.Feature, result.FeatureLength, kEcgFeatureCapacity);
    std::u16string diagnosis = diagnosisBefore;
    std::u16string feature = featureBefore;
    if (ShowPlugin(bridge != nullptr ? *bridge : CSpecialReportBridge::GetInstance(), *old, feature, diagnosis)) {
        const bool diagnosisChanged = diagnosis != diagnosisBefore;
        const bool featureChanged = feature != featureBefore;
        if (diagnosisChanged)
            StoreResultText(result.Diagnosis, result.DiagnosisLength, diagnosis, kDiagnosisMaxUnits);
        if (featureChanged)
            StoreResultText(result.Feature, result.FeatureLength, feature, kFeatureMaxUnits);
        if (diagnosisChanged || featureChanged)
            SaveEditedResult(*old);
    }
    old->FreeBuffers();
    return 0;
}

void CItMgrFiles::SaveEditedResult(CItCaseRecord& record)
{
    const std::u16string id = ResultText(record.Check.ApplicationId, -1, static_cast<int32_t>(std::size(record.Check.ApplicationId)));
    const int code = CaseRequests().SaveResult(id, record.Check.CheckItem, GetUserRealName(), record.Result,
                                               static_cast<int>(record.Check.State));
    if (code == 0)
        return;
    // The record is retired after this step: the edited texts stay in the local case store
    // rather than being lost with it.
    CaseRequests().SaveLocalConclusion(id, record.Result);
    ShowRequestError(code);
}

}  // namespace workstation
