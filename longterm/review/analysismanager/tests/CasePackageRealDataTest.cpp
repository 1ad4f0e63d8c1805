// A case analysed at 256 Hz (MIT-BIH 100 as the recorder writes it) exported as a case package
// and imported: the imported recording is at 128 Hz and its beats must still sit on the record's
// QRS complexes, scored against the record's reference beats.
#include "DayLongCaseFixture.h"

#include <Ec57.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataManager.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One case is analysed, exported as a package and imported again, and its beats are scored before
// and after the trip. StoredBeats copies the R positions out of the shared CHolterDataManager
// store, so it reports whatever case that store holds when it is called. The score at 256 Hz is
// therefore taken straight after the analysis, and the one at 128 Hz only once the imported
// results have been read. The first score is only printed, for comparison, while the thresholds
// apply to the second.
std::vector<int64_t> StoredBeats()
{
    CHolterMapData<tagDecResult>* beats = CHolterDataManager::GetInstance()->GetQrsRst();
    std::vector<int64_t> out;
    for (int i = 0; i < beats->GetSize(); ++i) {
        tagDecResult* beat = nullptr;
        if (beats->GetAt(i, nullptr, &beat))
            out.push_back(beat->R);
    }
    return out;
}

class CasePackageRealData : public realcase::DayLongCase {};

TEST_F(CasePackageRealData, Imported256HzCaseKeepsItsBeatsOnTheirQrsComplexes)
{
    ASSERT_TRUE(holtertest::MakeLongTermRecording("100", data, &recording, 256));
    ASSERT_FALSE(recording.referenceBeats.empty());
    OpenCase(recording);
    ASSERT_EQ(manager->ExecuteOperation(ANALYSE_ALL), 0);
    ASSERT_TRUE(service->WriteRstToFileV2_1(true));
    const ec57::Score analysed = ec57::ScoreBeats(recording.referenceBeats, StoredBeats(), 256.0);

    SDiagnosisInfo info;
    CPatientManager::GetPatientInInstance()->GetRecordInfo(info.Record);
    info.DayCount = 1;
    const fs::path out = folder / "out";
    fs::create_directories(out);
    service->SetExpAndImpPath(out.string());
    ASSERT_TRUE(service->ExportCase(&info));
    const std::string package = service->LastPackagePath();
    ASSERT_FALSE(package.empty());

    fs::create_directories(folder / "new" / "N1");
    SDiagnosisInfo imported = info;
    // The import gets the package through RstFilePath, while DataFilePath names a recording in a
    // folder separate from the export.
    imported.Record.DataFilePath = (folder / "new" / "N1" / "N1.DAT").string();
    imported.Record.RstFilePath = package;
    ASSERT_TRUE(service->ImportCase(&imported));
    ASSERT_EQ(imported.Record.SampleRate, 128);

    // With the store emptied first, the beats scored below come from the imported result file and
    // not from the analysis above.
    ClearStore();
    holter_view::OpenCaseForReview(imported, holter_view::ECaseResults::Leave);
    ASSERT_EQ(service->ReadRstFromFile(), kRstReadDone);
    const std::vector<int64_t> beats = StoredBeats();
    std::vector<int64_t> reference;
    // Reference positions count samples at 256 Hz, so halving puts them on the imported scale. An
    // odd position rounds down, 1001 to 500, which shifts it by half a sample, about 4 ms.
    for (int64_t r : recording.referenceBeats)
        reference.push_back(r / 2);
    const ec57::Score score = ec57::ScoreBeats(reference, beats, 128.0);
    std::printf("256 Hz case: Se %.2f %% +P %.2f %%; imported at 128 Hz: %zu beats, Se %.2f %% +P %.2f %%\n",
                analysed.Sensitivity(), analysed.PositivePredictivity(), beats.size(), score.Sensitivity(),
                score.PositivePredictivity());
    EXPECT_GE(score.Sensitivity(), 99.0);
    EXPECT_GE(score.PositivePredictivity(), 99.0);
    // Every beat lies inside the imported recording.
    ASSERT_FALSE(beats.empty());
    // Half the frame count is the length in samples at 128 Hz, and as positions start at 0 the
    // last beat must stay strictly below it.
    EXPECT_LT(beats.back(), recording.frames / 2);
}

}  // namespace
