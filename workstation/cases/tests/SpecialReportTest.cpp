// Device-record urgency and the special-analysis step: the statement grade table, and the step
// that hands VCG, late-potential and HRV records to their plug-ins (stand-ins built into a test
// folder of their own) and saves the texts that come back.
#include <WorkstationCases/CaseRequests.h>
#include <WorkstationCases/DeviceIntake.h>
#include <WorkstationCases/ItCaseRecord.h>
#include <WorkstationCases/ItMgrFiles.h>
#include <WorkstationCases/SpecialReportBridge.h>

#include <WorkstationCommon/LoginUser.h>
#include <WorkstationCommon/SharedValues.h>
#include <WorkstationConfig/SystemSet.h>

#include <platform/Library.h>
#include <platform/Text.h>

#include "StandInPlugin.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace workstation;

namespace {

namespace fs = std::filesystem;

// ---- urgency ----

tagECGResult WithStatements(std::initializer_list<int32_t> codes)
{
    // Zeroed first, so that places without a code hold 0, which the rating skips. Codes fill
    // Statements and then run on into MoreStatements; a list must not be longer than both
    // together.
    tagECGResult result{};
    std::size_t i = 0;
    for (int32_t code : codes) {
        if (i < std::size(result.Statements))
            result.Statements[i].Code = code;
        else
            result.MoreStatements[i - std::size(result.Statements)].Code = code;
        ++i;
    }
    return result;
}

TEST(EmergencyLevel, FromTheWorstGradeOfTheStatements)
{
    const auto grades = MakeStatementGrades(BuiltInStatementGrades());
    EXPECT_EQ(BuiltInStatementGrades().size(), 218u);
    // The highest grade among the codes decides, but the levels do not rise with it throughout:
    // 1010 alone gives 1, 1011 gives 0, and 1012, 1013 and 1014 give 2, 3 and 4. In {8108, 723,
    // 631} the 1012 outranks the 1011, hence 2. A case without any graded code gives 1.
    struct Case {
        const char* what;
        std::initializer_list<int32_t> codes;
        uint32_t level;
    } cases[] = {
        {"1011 with 1010", {8110, 8108}, 0},
        {"only 1010", {8110, 8102, 21}, 1},
        {"1012 with 1011", {8108, 723, 631}, 2},
        {"1013 with 1012", {631, 8120}, 3},
        {"any 1014", {8110, 8108, 631, 8120, 2119}, 4},
        {"a range's last code", {1634}, 4},
        {"no statements", {}, 1},
        {"unknown codes and 0 skipped", {0, 99999, 0, 8108}, 0},
        {"a 1014 among the last six pairs", {8110, 8110, 8110, 8110, 8110, 8110, 8110, 8110, 8110, 8110, 8110, 85201}, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EmergencyLevelOf(grades, WithStatements(c.codes)), c.level) << c.what;
    // The manager rates by the same table.
    EXPECT_EQ(CItMgrFiles::GetInstance().EmergencyLevelOf(WithStatements({631, 8108})), 2u);
}

TEST(EmergencyLevel, EmptyGradesGiveOneAndATwiceListedCodeKeepsItsFirstGrade)
{
    // With no grades even a code that the built-in table rates 4 counts as unknown, and the answer
    // is the 1 of a record without statements.
    EXPECT_EQ(EmergencyLevelOf({}, WithStatements({2119})), 1u);
    // The two pairs run in opposite directions. If the last entry won, 500 would give 4 and 600
    // would give 1; if the worst won, 500 would give 4.
    const StatementGrade table[] = {{500, 1011}, {500, 1014}, {600, 1013}, {600, 1010}};
    const auto grades = MakeStatementGrades(table);
    EXPECT_EQ(EmergencyLevelOf(grades, WithStatements({500})), 0u);
    EXPECT_EQ(EmergencyLevelOf(grades, WithStatements({600})), 3u);
}

// ---- the special-analysis step ----

template <std::size_t N>
void SpecialSet(char16_t (&field)[N], std::u16string_view text)
{
    // Clearing the whole field and copying at most N - 1 units keeps a terminator in place; longer
    // text is cut.
    std::memset(field, 0, sizeof field);
    std::copy_n(text.begin(), std::min(text.size(), N - 1), field);
}

// The requests of the step, noted with the texts they carried.
class StepRequests final : public ICaseRequests {
public:
    // Holds copies of the texts, because the case they came from is emptied once the step is over.
    // In an entry for a local conclusion checkItem and state stay -1, as that request does not
    // carry them.
    struct Saved {
        std::u16string id, doctor, diagnosis, feature;
        int checkItem = -1, state = -1;
        int32_t diagnosisLength = 0;
    };
    std::vector<Saved> saved;
    std::vector<Saved> kept;  // local conclusions
    std::vector<std::string> log;
    // What SaveResult answers: 0 means stored, and a test sets another value to play a failed
    // upload.
    int saveResult = 0;

    std::u16string AddCheck(const tagECGCheckList&, const tagECGPatient&, const tagDeviceSet&, uint32_t) override
    {
        return {};
    }
    int ModifyCheck(const std::u16string&, const tagECGCheckList&, const tagECGPatient&, const tagDeviceSet&) override
    {
        return 1;
    }
    int CollectComplete(const std::u16string&, const std::u16string&, int) override { return 1; }
    int SaveResult(const std::u16string& id, int checkItem, const std::u16string& doctor, const tagECGResult& result,
                   int state) override
    {
        // The entry is added before the answer is given, so a failed upload is noted too.
        saved.push_back(Texts(id, result));
        saved.back().doctor = doctor;
        saved.back().checkItem = checkItem;
        saved.back().state = state;
        return saveResult;
    }
    int GetResult(const std::u16string&, tagECGResult&) override { return 1; }
    int SaveFile(const std::u16string&, int, const std::u16string&) override { return 1; }
    int GetFileList(const std::u16string&, std::vector<tagFileList>&) override { return 1; }
    int GetFile(int, int, int, const std::u16string&, std::u16string&) override { return 1; }
    int UpdateFile(const std::u16string&, int, const std::u16string&) override { return 1; }
    int SaveLocalConclusion(const std::u16string& id, const tagECGResult& result) override
    {
        kept.push_back(Texts(id, result));
        return 0;
    }
    void LogInfo(const std::string& line) override { log.push_back(line); }

private:
    // Lengths come from the record and not from a terminator; a null text is noted as empty
    // whatever its length says.
    static Saved Texts(const std::u16string& id, const tagECGResult& result)
    {
        Saved s;
        s.id = id;
        s.diagnosisLength = result.DiagnosisLength;
        // Read within the lengths the record claims: the sanitizer build sees any overrun.
        s.diagnosis = result.Diagnosis ? std::u16string(result.Diagnosis, size_t(result.DiagnosisLength)) : u"";
        s.feature = result.Feature ? std::u16string(result.Feature, size_t(result.FeatureLength)) : u"";
        return s;
    }
};

// A stand-in plug-in's test side (the same loaded library the bridge calls).
class StandIn {
public:
    // Name and folder must match what the bridge opens, so that both sides reach the same globals
    // in the library. A failed load is reported with EXPECT, because ASSERT cannot be used in a
    // constructor.
    explicit StandIn(const char* name) : library_(name, PLUGIN_STANDIN_FOLDER)
    {
        EXPECT_TRUE(library_) << name << ": " << library_.LastError();
    }
    // A null leaves that text as the plug-in received it. The reply stays in force for later
    // calls, so tests that set one end by setting nulls.
    void Reply(const char16_t* feature, const char16_t* diagnosis)
    {
        if (auto reply = library_.Function<StandInReplyFn>("StandInReply"))
            reply(feature, diagnosis);
    }
    // Returns a copy, so a call noted earlier is not changed by the next one.
    StandInCall Last() const
    {
        auto last = library_.Function<StandInLastCallFn>("StandInLastCall");
        return last ? *last() : StandInCall{};
    }

private:
    platform::Library library_;
};

// A text buffer of `units` units holding `text`, as the record keeps its result texts.
char16_t* TextBuffer(std::u16string_view text, uint32_t units)
{
    // Taken from the allocator that also supplies the wave samples, because the record takes over
    // the pointer; a sample and a char16_t are both 16 bits wide. `units` must be at least 1, or
    // units - 1 wraps round.
    auto* buffer = reinterpret_cast<char16_t*>(AllocRecordSamples(units));
    std::copy_n(text.begin(), std::min<std::size_t>(text.size(), units - 1), buffer);
    return buffer;
}

// The step works on program-wide objects: settings, the request sink, the error display and the
// current case. SetUp points them at this fixture and TearDown detaches them again, so a test may
// change the four saved settings freely.
class SpecialStep : public ::testing::Test {
protected:
    void SetUp() override
    {
        CSystemSet& settings = CSystemSet::GetInstance();
        // TearDown reads these back by position, so both lists must keep the same order.
        saved = {settings.Machine_Direct, settings.UseGDT, settings.GDTGenerateType, settings.Language};
        SetCaseRequests(&requests);
        CItMgrFiles::SetRequestErrorShower([this](int code) { shown.push_back(code); });
        // This name is expected as the doctor of a sent result.
        CLoginUser::GetInstance().m_user.RealName = u"李明";
    }
    void TearDown() override
    {
        // The callback captures this fixture and the sink is one of its members, so both must be
        // detached before the fixture is destroyed.
        CItMgrFiles::SetRequestErrorShower({});
        SetCaseRequests(nullptr);
        CSystemSet& settings = CSystemSet::GetInstance();
        settings.Machine_Direct = saved[0];
        settings.UseGDT = saved[1];
        settings.GDTGenerateType = saved[2];
        settings.Language = saved[3];
    }

    // The current case as a short recording of `recordType` with the given texts.
    CItCaseRecord& MakeCase(uint32_t recordType, std::u16string_view feature, std::u16string_view diagnosis,
                            uint32_t diagnosisUnits = kEcgDiagnosisCapacity)
    {
        // Valid only until a step empties the case: afterwards the manager holds another object,
        // and CurrentCase has to be asked again.
        CItCaseRecord& record = files.CurrentCase();
        // The function returns a reference, so ASSERT, which needs a void function, is not
        // possible here.
        EXPECT_NE(record.Codec, nullptr) << "EcgSignal beside the program";
        // The case may still own buffers, for instance after OpenCase has answered 1 and left it
        // alone. They are freed while the record still holds their pointers.
        record.FreeBuffers();
        record.Reset();
        constexpr int kSamples = 1000;
        record.Header.RecordType = recordType;
        record.Wave.Resolution = 200;
        record.Wave.SampleRate = 500;
        record.Wave.SampleCount = kSamples;
        record.Wave.Samples = AllocRecordSamples(12 * kSamples);
        // A repeatable pattern between -1000 and 1000: index 54 gives 1998 - 1000 = 998, and index
        // 55 wraps to 34 - 1000 = -966.
        for (int i = 0; i < 12 * kSamples; ++i)
            record.Wave.Samples[i] = int16_t((i * 37) % 2001 - 1000);
        // The id and, below, the check item and state 3 are looked for again in the sent result;
        // the patient number is looked for in the plug-in's input file.
        SpecialSet(record.Check.ApplicationId, u"A42");
        SpecialSet(record.Check.PatientNo, u"20260315081530");
        record.Check.CheckItem = static_cast<uint8_t>(recordType);
        record.Check.State = 3;
        record.Result.Feature = TextBuffer(feature, kEcgFeatureCapacity);
        // The full length is stored even though TextBuffer would cut the text, so a caller's text
        // must be shorter than its buffer.
        record.Result.FeatureLength = int32_t(feature.size());
        record.Result.Diagnosis = TextBuffer(diagnosis, diagnosisUnits);
        record.Result.DiagnosisLength = int32_t(diagnosis.size());
        return record;
    }

    // One manager serves every test, so its current case carries over; MakeCase therefore starts
    // by clearing it.
    CItMgrFiles& files = CItMgrFiles::GetInstance();
    CSpecialReportBridge bridge{PLUGIN_STANDIN_FOLDER};
    StepRequests requests;
    std::vector<int> shown;
    std::array<int, 4> saved{};
};

TEST_F(SpecialStep, ARestingRecordOpensNothingAndLeavesAnEmptyCase)
{
    StandIn vcg("VelmoraVcgEx"), vlp("VelmoraVLP"), hrv("VelmoraHRV");
    // Call counts run on for as long as a library stays loaded, so tests compare with a count
    // taken beforehand and not with zero.
    const int before = vcg.Last().calls + vlp.Last().calls + hrv.Last().calls;
    // Kept only to compare addresses; it must not be read through after OpenCase.
    CItCaseRecord* old = &MakeCase(EcgRecordType_Ecg, u"feature", u"diagnosis");
    EXPECT_EQ(files.OpenCase(1, &bridge), 0);
    EXPECT_EQ(vcg.Last().calls + vlp.Last().calls + hrv.Last().calls, before);
    EXPECT_TRUE(requests.saved.empty());
    CItCaseRecord& now = files.CurrentCase();
    EXPECT_NE(&now, old);
    EXPECT_EQ(now.Header.RecordType, 0u);
    EXPECT_EQ(now.Check.ApplicationId[0], u'\0');
    EXPECT_EQ(now.Result.Diagnosis, nullptr);
}

TEST_F(SpecialStep, EachPluginGetsItsInputFileTextsAndLanguage)
{
    CSystemSet::GetInstance().Language = 6;
    struct Case {
        uint32_t recordType;
        const char* library;
        const char* file;
        int32_t language;
        const char* languageName;
    } cases[] = {
        {EcgRecordType_Vcg, "VelmoraVcgEx", "Tmp.vcg", 6, ""},
        {EcgRecordType_Vlp, "VelmoraVLP", "Tmp.vlp", -1, "Itanian"},
        {EcgRecordType_Hrv, "VelmoraHRV", "Tmp.hrv", -1, "Itanian"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library);
        StandIn plugin(c.library);
        plugin.Reply(nullptr, nullptr);
        const int calls = plugin.Last().calls;
        // A file left by an earlier run would make inputFileExisted true without anything having
        // been written.
        fs::remove(GetFolders().data / c.file);
        MakeCase(c.recordType, u"心率 72", u"窦性心律");
        EXPECT_EQ(files.OpenCase(1, &bridge), 0);
        const StandInCall call = plugin.Last();
        // ASSERT, because without a new call the checks below would judge the arguments of an
        // older one.
        ASSERT_EQ(call.calls, calls + 1);
        EXPECT_EQ(fs::path(call.inputPath), GetFolders().data / c.file);
        EXPECT_EQ(call.inputFileExisted, 1);
        EXPECT_EQ(call.language, c.language);
        EXPECT_STREQ(call.languageName, c.languageName);
        EXPECT_STREQ(call.productFolder, "TavrinNET");
        EXPECT_EQ(std::u16string(call.feature), u"心率 72");
        EXPECT_EQ(std::u16string(call.diagnosis), u"窦性心律");
        EXPECT_TRUE(requests.saved.empty()) << "texts came back unchanged: no result sent";
        // The plug-in's file carries the case's record number where its report and barcode read it.
        std::ifstream handed(GetFolders().data / c.file, std::ios::binary);
        char number[32] = {};
        // The number is read as single-byte characters from byte 104, although the case holds it
        // in 16-bit units.
        handed.seekg(104);
        handed.read(number, sizeof number);
        EXPECT_STREQ(number, "20260315081530");
    }
    // Index 0 names Chinese; an index outside the table English.
    EXPECT_STREQ(PluginLanguageName(0), "Chinese");
    EXPECT_STREQ(PluginLanguageName(3), "France");
    EXPECT_STREQ(PluginLanguageName(10), "English");
}

TEST_F(SpecialStep, ChangedTextsAreStoredCutAndSentAsTheResult)
{
    StandIn vlp("VelmoraVLP");
    // Both texts exceed what a result keeps. The expected 3071 and 1023 units are each one short
    // of 3072 and 1024, which leaves room for a terminator.
    const std::u16string longDiagnosis(5000, u'诊');
    const std::u16string longFeature(1500, u'f');
    struct Case {
        const char* what;
        // With 512 units the old buffer cannot take the 3071 units expected back, so the step has
        // to store the text in a larger one; writing in place would overrun it.
        uint32_t diagnosisUnits;  // the old record's diagnosis buffer
    } cases[] = {{"a full buffer", kEcgDiagnosisCapacity}, {"a DICOM record's 512 units", 512}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared in each round, so that the count of one below belongs to this round alone.
        requests.saved.clear();
        vlp.Reply(longFeature.c_str(), longDiagnosis.c_str());
        MakeCase(EcgRecordType_Vlp, u"old feature", u"old diagnosis", c.diagnosisUnits);
        EXPECT_EQ(files.OpenCase(1, &bridge), 0);
        ASSERT_EQ(requests.saved.size(), 1u);
        const StepRequests::Saved& s = requests.saved[0];
        EXPECT_EQ(s.id, u"A42");
        EXPECT_EQ(s.doctor, u"李明");
        EXPECT_EQ(s.checkItem, EcgRecordType_Vlp);
        EXPECT_EQ(s.state, 3);
        EXPECT_EQ(s.diagnosisLength, 3071);
        EXPECT_EQ(s.diagnosis, longDiagnosis.substr(0, 3071));
        EXPECT_EQ(s.feature, longFeature.substr(0, 1023));
        EXPECT_TRUE(requests.kept.empty());
        EXPECT_TRUE(shown.empty());
    }
    // One changed text is enough.
    requests.saved.clear();
    // The feature equals the one in the case and only the diagnosis differs; the result still
    // carries both.
    vlp.Reply(u"old feature", u"edited");
    MakeCase(EcgRecordType_Vlp, u"old feature", u"old diagnosis");
    ASSERT_EQ(files.OpenCase(1, &bridge), 0);
    ASSERT_EQ(requests.saved.size(), 1u);
    EXPECT_EQ(requests.saved[0].diagnosis, u"edited");
    EXPECT_EQ(requests.saved[0].feature, u"old feature");
    vlp.Reply(nullptr, nullptr);
}

TEST_F(SpecialStep, AFailedUploadKeepsTheEditedTextsLocallyAndShowsTheError)
{
    StandIn hrv("VelmoraHRV");
    hrv.Reply(u"HRV feature", u"HRV diagnosis");
    // Any answer but 0 would do as a failure; 3 is easy to recognise when it arrives at the error
    // display. OpenCase still returns 0, so a failed upload does not stop the step.
    requests.saveResult = 3;
    // The case starts with empty texts, so whatever is kept locally can only have come from the
    // plug-in.
    MakeCase(EcgRecordType_Hrv, u"", u"");
    EXPECT_EQ(files.OpenCase(1, &bridge), 0);
    ASSERT_EQ(requests.saved.size(), 1u);
    ASSERT_EQ(requests.kept.size(), 1u);
    EXPECT_EQ(requests.kept[0].id, u"A42");
    EXPECT_EQ(requests.kept[0].diagnosis, u"HRV diagnosis");
    EXPECT_EQ(requests.kept[0].feature, u"HRV feature");
    EXPECT_EQ(shown, std::vector<int>{3});
    hrv.Reply(nullptr, nullptr);
}

TEST_F(SpecialStep, OutsideDirectModeTheStepLeavesTheCaseAlone)
{
    CSystemSet& settings = CSystemSet::GetInstance();
    // With 0 passed to OpenCase the settings decide. Machine_Direct off together with GDT in use
    // and generation type 1 is not direct mode, so the answer is 1 and the same record stays
    // current.
    settings.Machine_Direct = 0;
    settings.UseGDT = 1;
    settings.GDTGenerateType = 1;
    StandIn vcg("VelmoraVcgEx");
    const int calls = vcg.Last().calls;
    CItCaseRecord* record = &MakeCase(EcgRecordType_Vcg, u"f", u"d");
    EXPECT_EQ(files.OpenCase(0, &bridge), 1);
    EXPECT_EQ(&files.CurrentCase(), record);
    EXPECT_EQ(files.CurrentCase().Header.RecordType, uint32_t(EcgRecordType_Vcg));
    EXPECT_EQ(vcg.Last().calls, calls);
    // Direct mode by GDT generation type 0, or by Machine_Direct.
    for (auto [direct, generate] : {std::pair{0, 0}, std::pair{1, 1}}) {
        settings.Machine_Direct = direct;
        settings.GDTGenerateType = generate;
        // Needed in each round, because the step before it has left an empty case.
        MakeCase(EcgRecordType_Vcg, u"f", u"d");
        EXPECT_EQ(files.OpenCase(0, &bridge), 0);
    }
    EXPECT_EQ(vcg.Last().calls, calls + 2);
}

TEST_F(SpecialStep, AMissingPluginIsLoggedAndSendsNothing)
{
    const fs::path empty = fs::temp_directory_path() / ("no-plugins-" + std::to_string(::getpid()));
    fs::create_directories(empty);
    CSpecialReportBridge none(empty);
    MakeCase(EcgRecordType_Vcg, u"f", u"d");
    // The step ends as usual without its plug-in: it returns 0 and the case is emptied, and the
    // log line is the only trace.
    EXPECT_EQ(files.OpenCase(1, &none), 0);
    EXPECT_TRUE(requests.saved.empty());
    ASSERT_EQ(requests.log.size(), 1u);
    EXPECT_NE(requests.log[0].find("VelmoraVcgEx"), std::string::npos) << requests.log[0];
    EXPECT_EQ(files.CurrentCase().Header.RecordType, 0u);
    fs::remove_all(empty);
}

}  // namespace
