// The fixture of the case export and import tests: an entry object, test texts, a message-box
// recorder, cases made on disk (from a recorder card or small synthetic day files) and the
// workstation's vectors for them.
#pragma once

#include <HolterServices/CasePackage.h>
#include "CaseTransfer.h"
#include "ExportHolterV2.h"

#include <AnalysisDialogsSupport.h>
#include <CasePackageHeader.h>
#include <FileBytes.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/IniReadWrite.h>
#include <HolterBase/OleDateTime.h>
#include <HolterCases/CaseFiles.h>
#include <HolterCases/VelmoraDataBaseEx.h>
#include <HolterHost/RecorderCard.h>
#include <HolterHost/RecordingCopy.h>
#include <HolterView/ImpAndExpDataDlg.h>
#include <HolterView/ResourceStrings.h>
#include <HolterWidgets/UiText.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraMessageBox.h>
#include <LongTermTestLanguage.h>
#include <RecorderCards.h>
#include <platform/Folders.h>
#include <platform/Text.h>
#include <platform/ui/MessageBox.h>

#include <QCheckBox>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

// Makes whole Holter cases on disk, sends them through the export and import entry object and
// compares what comes back. CardCase and SmallCase both end in FinishCase, which yields one record
// per day; Add turns those records into the parallel vectors that Export hands over, Packages
// finds the written files, List reads them, and Import takes the same Listed structure with one
// name and one path per case. Cases, packages and imported files lie under one temporary folder
// per test. Message boxes go to a hook that records them, and the free-space provider is shared by
// the process, so TearDown must undo both.
extern "C" IHolter* GetHolterDlg();

namespace casetransfertest {

namespace fs = std::filesystem;
using holter_ui::Text;

inline std::u16string U16(const std::string& utf8) { return platform::Utf8ToUtf16(utf8); }

inline std::string Bytes(const fs::path& file) { return quentatest::FileBytes(file); }

// Creates the parent folders first, because an output stream makes no directories. The stream is a
// temporary, so the file is flushed and closed when the statement ends and can be read at once.
inline void Write(const fs::path& file, const std::string& bytes)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// Byte i is (i * 131 + seed * 17) mod 256, so seed 1 starts 17, 148, 23. The result depends on
// size and seed alone, and files made with different small seeds differ from the first byte, which
// makes a mix-up of two files visible.
inline std::string Pattern(size_t size, int seed)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + static_cast<size_t>(seed) * 17) & 0xFF);
    return bytes;
}

// Every file under a folder with its bytes.
inline std::map<std::string, std::string> Snapshot(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    std::error_code error;
    // The error-code forms keep the walk from throwing: a folder that is not there gives an empty
    // map, and an error on the way ends the walk. Folders are entered with a marker, so an empty
    // folder left behind also changes the snapshot.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        files[fs::relative(it->path(), folder).string()] = it->is_regular_file() ? Bytes(it->path()) : "<folder>";
    return files;
}

// A case on disk: its record (paths set) and the files a package carries, by extension.
struct MadeCase {
    // The record of the whole case. Its data path is that of the first day, set at the end of
    // FinishCase.
    SDiagnosisInfo info;
    std::vector<SDiagnosisInfo> days;  // one record per day file
};

class Transfer : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // The cast is not checked at run time: it relies on GetHolterDlg handing out a
        // CExportHolterV2. The assertion after it catches only a null pointer.
        holter_ = static_cast<CExportHolterV2*>(GetHolterDlg());
        ASSERT_NE(holter_, nullptr);
        ASSERT_TRUE(holtertest::UseShippedLanguage());
        // Each request is recorded before it is answered, and without an answer_ the reply is
        // IDOK. The lambda holds this, so the hook must be taken out before the fixture is
        // destroyed.
        previousHook_ = SetVelmoraMessageBoxHook([this](const VelmoraMessageBoxRequest& request) {
            boxes_.push_back(request);
            return answer_ ? answer_(request) : platform::ui::IDOK;
        });
        // The case database lies in the process's data folder, which every test of the program
        // shares: cases stored by earlier tests must not be counted as this test's imports.
        for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
            // The suffixes are the side files SQLite keeps next to a database; a journal left from
            // an old database must not meet a new one. A file that does not exist is no failure
            // here.
            std::error_code ignored;
            fs::remove(platform::DataFolder() / (std::string("TavrinDB.db") + suffix), ignored);
        }
        fs::create_directories(DataFolder());
        // Points the environment at the temporary data folder, where the tests then look for
        // imported cases. It is a different folder from platform::DataFolder(), which holds the
        // case database.
        CEnvSingleton::Instance()->SetFilePath(DataFolder().string());
        // Export refuses a target folder that does not exist, so the usual target is made
        // beforehand.
        fs::create_directories(Root() / "out");
    }
    void TearDown() override
    {
        holter_view::SetFreeSpaceProvider({});
        SetVelmoraMessageBoxHook(previousHook_);
        holter_->Release();
        // Back to the program's language files.
        GetHolterDlg()->Release();
    }
    fs::path Root() const { return fs::path(dir_.path().toStdString()); }
    fs::path DataFolder() const { return Root() / "data"; }
    QStringList BoxTexts() const
    {
        QStringList texts;
        for (const auto& box : boxes_)
            texts << box.text;
        return texts;
    }

    // A one-day case copied from an ini card (MIT-BIH 100 at 256 Hz) into <root>/cases/<name>,
    // with result files, activity diary and late-potential excerpt written by the test.
    MadeCase CardCase(const std::string& name)
    {
        MadeCase made;
        const fs::path card = Root() / ("card_" + name);
        // When the card cannot be built the case is returned without days. Callers therefore
        // assert that days is not empty before they use days[0].
        if (!recorder_cards::BuildIniCard3(card))
            return made;
        SDiagnosisInfo info;
        ReadIniCard(card, info);
        const fs::path folder = Root() / "cases" / name;
        fs::create_directories(folder);
        CRecordingCopy copy;
        copy.SetFilePath(card / "VELMORAECG.DAT", folder / (name + ".DAT"));
        copy.SetDiagnosisInfo(info);
        // An ASSERT cannot stand in a function that returns a value, so a failed copy is only
        // noted and the method goes on to FinishCase.
        EXPECT_EQ(copy.Run(), kCardCopyDone);
        made.info = copy.GetDiagnosisInfo();
        FinishCase(made, folder, name);
        return made;
    }

    // A case of `days` days of small synthetic day files under <root>/cases/<name>.
    MadeCase SmallCase(const std::string& name, int days)
    {
        MadeCase made;
        made.info.Patient.Name = "病人" + name;
        made.info.PatientNo = "N-" + name;
        made.info.Record.SampleRate = 128;
        made.info.Record.LeadType = 3;
        made.info.Record.TimeLenth = 3600 * days;
        // The day number is in the high 32 bits and the milliseconds of that day in the low 32.
        // Day 46000 with 3600000 ms is 2025-12-09 01:00:00, the text the dialog test expects in
        // its list.
        made.info.Record.BeginRecordTime = (static_cast<int64_t>(46000) << 32) | 3600000;
        made.info.DayCount = days;
        const fs::path folder = Root() / "cases" / name;
        if (days == 1) {
            Write(folder / (name + ".DAT"), Pattern(3 * 2 * 1000, 1));
        } else {
            // Days of a longer case lie in their own folders, as in T3/day2/T3_2.DAT. Length and
            // seed both depend on the day (6060, 6120 and 6180 bytes for days 1 to 3), so
            // exchanged or repeated days cannot compare equal.
            for (int d = 1; d <= days; ++d)
                Write(folder / ("day" + std::to_string(d)) / (name + "_" + std::to_string(d) + ".DAT"),
                      Pattern(3 * 2 * (1000 + 10 * static_cast<size_t>(d)), d));
        }
        // These two are written here and not in FinishCase, because a case copied from a card may
        // already have its own, which FinishCase must not overwrite.
        Write(folder / (name + ".Pac"), Pattern(16, 7));
        Write(folder / (name + ".Evt"), Pattern(24, 8));
        FinishCase(made, folder, name);
        return made;
    }

    // Adds the result files and builds the day records. DayCount must be set before the call, and
    // the data files must carry the names built here, since this method writes only the files
    // beside them.
    void FinishCase(MadeCase& made, const fs::path& folder, const std::string& name)
    {
        SDiagnosisInfo& info = made.info;
        info.Record.DeviceType = 2;
        info.Record.VlpSwitch = 1;
        info.Record.PaceSwitch = 1;
        // A time other than zero marks the case as analysed; the free-space test sets it to 0 to
        // get a case that is not.
        info.Record.AnalysisTime = (static_cast<int64_t>(46001) << 32) | 1000;
        Write(folder / (name + ".Act"), Pattern(40, 3));
        Write(folder / (name + ".ZVlp"), Pattern(300, 4));
        const int days = std::max(info.DayCount, 1);
        for (int d = 1; d <= days; ++d) {
            // Copied after the shared fields are set, so every day inherits them, including the
            // DayCount and length of the whole case. Only the three paths differ from day to day.
            SDiagnosisInfo day = info;
            day.Record.DataFilePath = days == 1 ? (folder / (name + ".DAT")).string()
                                                : (folder / ("day" + std::to_string(d)) /
                                                   (name + "_" + std::to_string(d) + ".DAT"))
                                                      .string();
            // A saved case: Rst and RstOrg are the same.
            const std::string rst = Pattern(2000 + 100 * static_cast<size_t>(d), 20 + d);
            Write(day.Record.DataFilePath + "Rst", rst);
            Write(day.Record.DataFilePath + "RstOrg", rst);
            day.Record.RstFilePath = day.Record.DataFilePath + "Rst";
            day.Record.RstOrgFilePath = day.Record.DataFilePath + "RstOrg";
            made.days.push_back(day);
        }
        info.Record.DataFilePath = made.days.front().Record.DataFilePath;
    }

    // The workstation's vectors for the case days (one element per day, as the workstation
    // hands the days of a case).
    struct Vectors {
        // The five vectors run in parallel: index i is the same day in each of them, so they must
        // grow together, which Add takes care of.
        std::vector<HolterFileList> files;
        std::vector<tagECGCheckList> checkLists;
        std::vector<tagECGPatient> patients;
        std::vector<tagDeviceSet> deviceSets;
        std::vector<tagECGResult> results;
    };
    static void Add(Vectors& v, const SDiagnosisInfo& day, bool withFiles = true)
    {
        tagECGCheckList checkList{};
        tagECGPatient patient{};
        tagDeviceSet deviceSet{};
        uint32_t mask = 0;
        CVelmoraDataBaseEx::TransStructA(day, checkList, patient, deviceSet, mask);
        v.checkLists.push_back(checkList);
        v.patients.push_back(patient);
        v.deviceSets.push_back(deviceSet);
        v.results.push_back(tagECGResult{});
        HolterFileList files;
        // Without files an empty list is still pushed, so the vectors keep equal lengths and the
        // day merely names no files.
        if (withFiles) {
            const auto entry = [](int kind, const std::string& path) {
                tagFileInfo file;
                file.FileKind = kind;
                file.LocalPath = U16(path);
                return file;
            };
            // Only the data file and its two result files are named. The .Pac, .Evt, .Act and
            // .ZVlp files are not passed, yet the tests expect them back, so the export has to
            // find them from the data path.
            files.push_back(entry(100, day.Record.DataFilePath));
            files.push_back(entry(102, day.Record.RstFilePath));
            files.push_back(entry(103, day.Record.RstOrgFilePath));
        }
        v.files.push_back(files);
    }
    int Export(Vectors& v, const fs::path& target)
    {
        std::u16string folder = U16(target.string());
        return holter_->ExportCases(&folder, &v.files, &v.checkLists, &v.patients, &v.deviceSets, &v.results);
    }

    // Lists the packages and imports every listed case under the given names.
    struct Listed {
        // One path per package, while the vectors below have one element per case. For one-day
        // cases paths can go straight to Import; for a case of several days the caller must pick
        // one path for it.
        std::vector<std::u16string> paths;
        std::vector<tagECGCheckList> checkLists;
        std::vector<tagECGPatient> patients;
        std::vector<tagDeviceSet> deviceSets;
        std::vector<uint32_t> flags;
        std::vector<uint64_t> sizes;
        std::vector<tagECGResult> results;
        std::vector<std::vector<char16_t>> diagnoses;
    };
    Listed List(const std::vector<fs::path>& packages)
    {
        Listed listed;
        for (const fs::path& p : packages)
            listed.paths.push_back(U16(p.string()));
        // The call gets a copy it may change, so listed.paths keeps the packages as they were
        // asked for.
        std::vector<std::u16string> asked = listed.paths;
        holter_->ReadImportCaseInfo(&asked, &listed.checkLists, &listed.patients, &listed.deviceSets, &listed.flags,
                                    &listed.sizes, &listed.results);
        return listed;
    }
    int Import(Listed& listed, std::vector<std::u16string> names, std::vector<std::u16string> paths,
               std::vector<HolterFileList>& files)
    {
        // The results point into these buffers, which belong to Listed. They are made anew on each
        // call, so a copied Listed gets buffers of its own instead of pointing into those of the
        // original. The outer vector must not be resized until the import has returned.
        listed.diagnoses.assign(listed.results.size(), std::vector<char16_t>(kEcgDiagnosisCapacity, u'\0'));
        for (size_t i = 0; i < listed.results.size(); ++i)
            listed.results[i].Diagnosis = listed.diagnoses[i].data();
        return holter_->ImportCases(&names, &paths, &listed.checkLists, &listed.patients, &listed.deviceSets,
                                    &listed.sizes, &listed.results, &files);
    }

    std::vector<fs::path> Packages(const fs::path& folder) const
    {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().string().find("BBKP") != std::string::npos)
                found.push_back(entry.path());
        // A directory is read in no fixed order. Sorting puts the days of one stamp in sequence
        // and lets tests address packages by index.
        std::sort(found.begin(), found.end());
        return found;
    }

    QTemporaryDir dir_;
    CExportHolterV2* holter_ = nullptr;
    VelmoraMessageBoxHook previousHook_;
    std::vector<VelmoraMessageBoxRequest> boxes_;
    // Set by a test that needs another reply than IDOK; the hook reads it at each box, so it may
    // be set after SetUp.
    std::function<int(const VelmoraMessageBoxRequest&)> answer_;
};

// The files of an imported case day compared with the originals, by kind.
inline void ExpectSameCaseFiles(const SDiagnosisInfo& original, const fs::path& dataFile, int days)
{
    fs::path originalFolder;
    std::string originalName;
    // Gives the folder and base name that the files of the whole case share. For T3/day2/T3_2.DAT
    // in a three-day case that is T3 and T3, so the .Pac is looked for as T3/T3.Pac and not inside
    // day2.
    ASSERT_TRUE(HolterCaseFolder(original.Record.DataFilePath, days, originalFolder, originalName));
    fs::path newFolder;
    std::string newName;
    ASSERT_TRUE(HolterCaseFolder(dataFile.string(), days, newFolder, newName));
    EXPECT_EQ(Bytes(dataFile), Bytes(original.Record.DataFilePath)) << dataFile;
    EXPECT_EQ(Bytes(dataFile.string() + "Rst"), Bytes(original.Record.RstFilePath));
    EXPECT_EQ(Bytes(dataFile.string() + "RstOrg"), Bytes(original.Record.RstOrgFilePath));
    for (const char* ext : {".Pac", ".Evt", ".Act", ".ZVlp"}) {
        SCOPED_TRACE(ext);
        const fs::path made = newFolder / (newName + ext);
        ASSERT_TRUE(fs::exists(made));
        EXPECT_EQ(Bytes(made), Bytes(originalFolder / (originalName + ext)));
    }
}

}  // namespace casetransfertest
