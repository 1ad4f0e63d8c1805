// Case export and import through the entry object and through the import, export and backup
// dialog: cases made from a recorder card (MIT-BIH 100 copied into a case folder) and small
// multi-day cases, exported into packages, listed and imported back byte for byte; damaged
// packages and refusals that must leave every file as it was.
#include "CaseTransferFixture.h"

#include <HolterCases/VelmoraDataBaseEx.h>

#include <set>

namespace {

using namespace casetransfertest;

// Sends cases out into packages and back, first through the calls of the entry object and then
// through the dialog, and judges the result by the bytes on disk as well as by return values and
// messages. The Transfer tests follow one path: make a case, Add its days, Export, List, Import,
// compare. The Dialog tests write their packages with the same entry object, then act inside the
// modal loop and look at rows, posted messages and folders. Refusals are checked with a Snapshot
// before and after. Packages must exist before the dialog runs or before FillList is called again,
// since the list shows what was found then.
TEST_F(Transfer, ACardCaseGoesOutAndComesBackByteForByte)
{
    const MadeCase made = CardCase("C100");
    ASSERT_FALSE(made.days.empty());
    // A recording of real size is wanted here; with a tiny or empty data file the comparison below
    // would prove little.
    ASSERT_GT(fs::file_size(made.info.Record.DataFilePath), 100000u);
    Vectors v;
    Add(v, made.days[0]);
    ASSERT_EQ(Export(v, Root() / "out"), 0);
    const std::vector<fs::path> packages = Packages(Root() / "out");
    ASSERT_EQ(packages.size(), 1u);
    EXPECT_EQ(packages[0].extension(), ".BBKP");
    EXPECT_EQ(packages[0].stem().string().size(), 14u);  // the stamp %Y%m%d%H%M%S
    EXPECT_TRUE(holter_view::PackageMatchesCase(packages[0].string(), made.days[0]));
    // Compared with a list of one, so a second box of any kind would fail the test as well as a
    // missing completion text.
    ASSERT_EQ(BoxTexts(), QStringList{Text(196)});

    Listed listed = List(packages);
    ASSERT_EQ(listed.checkLists.size(), 1u);
    // Taken after the export and before the import, so the check at the end shows that importing
    // leaves the source case alone.
    const auto before = Snapshot(Root() / "cases");
    std::vector<HolterFileList> files;
    ASSERT_EQ(Import(listed, {u"C100"}, listed.paths, files), 0);
    // The entry object puts an imported case into a folder of the given name under "Holter File",
    // and the data file takes the same name.
    const fs::path folder = DataFolder() / "Holter File" / "C100";
    ExpectSameCaseFiles(made.days[0], folder / "C100.DAT", 1);
    // The file list names the files made, in the order data, Rst, RstOrg, ZVlp, Pac, Evt, Act.
    ASSERT_EQ(files.size(), 1u);
    std::vector<int> kinds;
    for (const tagFileInfo& file : files[0]) {
        kinds.push_back(file.FileKind);
        EXPECT_EQ(file.ItemId, -1);
        EXPECT_TRUE(fs::exists(platform::Utf16ToUtf8(file.LocalPath))) << platform::Utf16ToUtf8(file.LocalPath);
    }
    EXPECT_EQ(kinds, (std::vector<int>{100, 102, 103, 107, 101, 105, 106}));
    EXPECT_EQ(Snapshot(Root() / "cases"), before);
}

TEST_F(Transfer, AThreeDayCaseSharesOneStampAndComesBackWhole)
{
    const MadeCase made = SmallCase("T3", 3);
    const MadeCase other = SmallCase("S1", 1);
    Vectors v;
    for (const SDiagnosisInfo& day : made.days)
        Add(v, day);
    // The one-day case goes out in the same call as the three days, so the export has to tell from
    // the records where one case ends and the next begins.
    Add(v, other.days[0]);
    ASSERT_EQ(Export(v, Root() / "out"), 0);
    const std::vector<fs::path> packages = Packages(Root() / "out");
    ASSERT_EQ(packages.size(), 4u);
    std::set<std::string> stamps;
    int dayPackages = 0;
    // The part before the underscore is the stamp: 20260101120000_day2 gives 20260101120000.
    // Collected in a set, three equal stamps leave one element, which shows that the days were not
    // stamped one by one.
    for (const fs::path& p : packages) {
        const std::string stem = p.stem().string();
        if (stem.find("_day") != std::string::npos) {
            ++dayPackages;
            stamps.insert(stem.substr(0, stem.find('_')));
        }
    }
    EXPECT_EQ(dayPackages, 3);
    ASSERT_EQ(stamps.size(), 1u);
    const std::string stamp = *stamps.begin();
    for (int d = 1; d <= 3; ++d)
        EXPECT_TRUE(fs::exists(Root() / "out" / (stamp + "_day" + std::to_string(d) + ".BBKP"))) << d;

    Listed listed = List(packages);
    ASSERT_EQ(listed.checkLists.size(), 2u);  // each case once
    // The listing gives the cases in package order: the three-day case, then the other.
    std::vector<std::u16string> listedPaths = {U16((Root() / "out" / (stamp + "_day1.BBKP")).string())};
    // Import wants one path per case, not per package. The three-day case is named by its _day1
    // package alone, and the one-day case by the only package without _day in its name.
    for (const fs::path& p : packages)
        if (p.stem().string().find("_day") == std::string::npos)
            listedPaths.push_back(U16(p.string()));
    ASSERT_EQ(listedPaths.size(), 2u);
    // The one-day package may sort before or after the days (its stamp may be the same second).
    std::vector<HolterFileList> files;
    // With equal stamps the one-day package sorts first, because the '.' after its stamp comes
    // before '_'; with a later stamp it sorts last. Names and paths must follow the order of the
    // listing, since they are matched to its vectors by index.
    const bool threeDayFirst = packages[0].stem().string().find("_day") != std::string::npos;
    if (!threeDayFirst)
        std::swap(listedPaths[0], listedPaths[1]);
    ASSERT_EQ(Import(listed, threeDayFirst ? std::vector<std::u16string>{u"T3", u"S1"}
                                           : std::vector<std::u16string>{u"S1", u"T3"},
                     listedPaths, files),
              0);
    const fs::path t3 = DataFolder() / "Holter File" / "T3";
    for (int d = 1; d <= 3; ++d) {
        SCOPED_TRACE(d);
        ExpectSameCaseFiles(made.days[static_cast<size_t>(d - 1)],
                            t3 / ("day" + std::to_string(d)) / ("T3_" + std::to_string(d) + ".DAT"), 3);
    }
    ExpectSameCaseFiles(other.days[0], DataFolder() / "Holter File" / "S1" / "S1.DAT", 1);
}

TEST_F(Transfer, ImportIntoTakenNamesAddsDigits)
{
    const MadeCase made = SmallCase("A", 1);
    Vectors v;
    Add(v, made.days[0]);
    ASSERT_EQ(Export(v, Root() / "out"), 0);
    // Both A and A1 are taken. Digits are added to the name already tried, so A becomes A1 and
    // then A12, not A2, and the data file inside follows the folder's name.
    fs::create_directories(DataFolder() / "Holter File" / "A");
    fs::create_directories(DataFolder() / "Holter File" / "A1");
    Listed listed = List(Packages(Root() / "out"));
    std::vector<HolterFileList> files;
    ASSERT_EQ(Import(listed, {u"A"}, listed.paths, files), 0);
    ExpectSameCaseFiles(made.days[0], DataFolder() / "Holter File" / "A12" / "A12.DAT", 1);
}

TEST_F(Transfer, DamagedPackagesAreNeitherListedNorImported)
{
    const MadeCase made = SmallCase("D", 1);
    Vectors v;
    Add(v, made.days[0]);
    ASSERT_EQ(Export(v, Root() / "out"), 0);
    const fs::path good = Packages(Root() / "out").at(0);
    const std::string whole = Bytes(good);
    SCasePackageHeader header;
    ASSERT_TRUE(holter_view::ReadFittingPackageHeader(good.string(), header));
    // Writes a changed header over the start of a copy of the good package. The rest of the bytes
    // stay as they were, so a refusal can only come from the changed field.
    const auto withHeader = [&](const std::function<void(SCasePackageHeader&)>& change) {
        SCasePackageHeader h = header;
        change(h);
        std::string bytes = whole;
        EncodeCasePackageHeader(h, reinterpret_cast<unsigned char*>(bytes.data()));
        return bytes;
    };
    // Headers that do not fit the file are not listed; a recording that cannot be converted is
    // listed but refused.
    struct Case {
        const char* what;
        std::string bytes;
        // Whether the listing is expected to show the package; the import is expected to fail in
        // either case.
        bool listed = false;
    };
    // The first entry ends 100 bytes after the Rst part, short of what its header announces.
    // Adding 1 to DataLength makes the announced parts one byte longer than the file. The two
    // entries marked true keep lengths that fit, so the listing accepts them and only the import
    // can object.
    const Case cases[] = {
        {"cut inside the data part", whole.substr(0, kCasePackageHeaderBytes + header.RstLength + 100)},
        {"lengths beyond the file", withHeader([](SCasePackageHeader& h) { h.DataLength += 1; })},
        {"negative length", withHeader([](SCasePackageHeader& h) { h.PaceLength = -5; })},
        {"header version 2", withHeader([](SCasePackageHeader& h) { h.Version = 2; })},
        {"no day", withHeader([](SCasePackageHeader& h) { h.DayCount = 0; })},
        {"rate below 128", withHeader([](SCasePackageHeader& h) { h.SampleRate = 100; }), true},
        {"no leads", withHeader([](SCasePackageHeader& h) { h.LeadType = 0; }), true},
        {"empty file", std::string()},
    };
    CIniReadWrite::SaveInt("GlobeParam", "DeleteImportFile", 1, INI_LAB);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The name has the form of a proper stamp, so it is the content that gets the package
        // refused and not its name.
        const fs::path package = Root() / "bad" / "20260101120000.BBKP";
        Write(package, c.bytes);
        // Made before the snapshot, so that an import that merely creates this folder does not
        // count as a change.
        fs::create_directories(DataFolder() / "Holter File");
        const auto before = Snapshot(DataFolder());
        Listed listed = List({package});
        EXPECT_EQ(listed.checkLists.size(), c.listed ? 1u : 0u);
        // Imported anyway with the record of the good package: refused before anything is made.
        Listed forced = List({good});
        ASSERT_EQ(forced.checkLists.size(), 1u);
        std::vector<HolterFileList> files;
        EXPECT_EQ(Import(forced, {u"D"}, {U16(package.string())}, files), -1);
        EXPECT_TRUE(files.empty());
        EXPECT_TRUE(fs::exists(package));
        EXPECT_EQ(Snapshot(DataFolder()), before);
    }
}

TEST_F(Transfer, ImportRefusesNamesThatAreNoPlainFileNames)
{
    const MadeCase made = SmallCase("P", 1);
    Vectors v;
    Add(v, made.days[0]);
    ASSERT_EQ(Export(v, Root() / "out"), 0);
    // The first would climb out of the import folder, the second would nest, the third is the
    // parent folder and the last would leave no folder name at all.
    for (const std::u16string name : {u"../escape", u"a/b", u"..", u""}) {
        Listed listed = List(Packages(Root() / "out"));
        std::vector<HolterFileList> files;
        // The whole root is compared and not only the data folder, because a name with path parts
        // could put files elsewhere.
        const auto before = Snapshot(Root());
        EXPECT_EQ(Import(listed, {name}, listed.paths, files), -1);
        EXPECT_EQ(Snapshot(Root()), before);
    }
}

TEST_F(Transfer, ImportNeedsThePackageSizeAndMoreForACaseNotYetAnalysed)
{
    for (const bool analysed : {true, false}) {
        SCOPED_TRACE(analysed);
        const std::string name = analysed ? "FY" : "FN";
        // The round before leaves its pretended free space in place, and the export of this round
        // would be measured against it.
        holter_view::SetFreeSpaceProvider({});
        MadeCase made = SmallCase(name, 1);
        // Changed in the day record, because that is what Add passes on and what the export
        // therefore sees.
        if (!analysed)
            made.days[0].Record.AnalysisTime = 0;
        Vectors v;
        Add(v, made.days[0]);
        const fs::path out = Root() / ("out" + name);
        fs::create_directories(out);
        ASSERT_EQ(Export(v, out), 0);
        const Listed listed = List(Packages(out));
        ASSERT_EQ(listed.sizes.size(), 1u);
        // The listed size is enough for an analysed case; one without analysis needs
        // kUnanalysedImportBytes on top.
        const uint64_t need = listed.sizes[0] + (analysed ? 0 : holter_view::kUnanalysedImportBytes);
        holter_view::SetFreeSpaceProvider({});
        // Tests both sides of the limit: one byte less than needed is refused, exactly the needed
        // amount is accepted.
        for (const uint64_t free : {need - 1, need}) {
            SCOPED_TRACE(free);
            holter_view::SetFreeSpaceProvider([free](const fs::path&) { return free; });
            boxes_.clear();
            std::vector<HolterFileList> files;
            // Import writes into the structure it is given, so each try starts from a copy of the
            // untouched listing.
            Listed copy = listed;
            const int result = Import(copy, {U16(name)}, copy.paths, files);
            const fs::path folder = DataFolder() / "Holter File" / name;
            if (free < need) {
                EXPECT_EQ(result, -1);
                // The message names the root of the drive that is too full, worked out from the
                // import folder.
                const QString root = QString::fromStdString(holter_view::DriveRoot(DataFolder() / "Holter File").string());
                EXPECT_EQ(BoxTexts(), QStringList{holter_view::FormatWithText(Text(326), root)});
                EXPECT_FALSE(fs::exists(folder));
            } else {
                EXPECT_EQ(result, 0);
                EXPECT_TRUE(fs::exists(folder / (name + ".DAT")));
                fs::remove_all(folder);
            }
        }
    }
}

TEST_F(Transfer, ExportRefusals)
{
    const MadeCase made = SmallCase("R", 1);
    // A missing target folder: string 250, nothing written.
    {
        Vectors v;
        Add(v, made.days[0]);
        EXPECT_EQ(Export(v, Root() / "missing"), -1);
        EXPECT_FALSE(fs::exists(Root() / "missing"));
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0].text, QString::fromStdString(LoadResString(250)));
    }
    // A second case without files: -1 before anything is written.
    {
        boxes_.clear();
        Vectors v;
        Add(v, made.days[0]);
        // The first case is complete and could be written. That no package appears shows that all
        // cases are checked before the first one is written.
        Add(v, made.days[0], false);
        EXPECT_EQ(Export(v, Root() / "out"), -1);
        EXPECT_TRUE(Packages(Root() / "out").empty());
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0].text, QString::fromStdString(LoadResString(131)));
    }
    // Too little space: text 8050 with the drive root, nothing written.
    {
        boxes_.clear();
        // 1000 bytes are fewer than the 6000 of the data file alone, so the space check must fail.
        holter_view::SetFreeSpaceProvider([](const fs::path&) { return uint64_t{1000}; });
        Vectors v;
        Add(v, made.days[0]);
        EXPECT_EQ(Export(v, Root() / "out"), -1);
        EXPECT_TRUE(Packages(Root() / "out").empty());
        ASSERT_EQ(boxes_.size(), 1u);
        const QString root = QString::fromStdString(holter_view::DriveRoot(Root() / "out").string());
        EXPECT_EQ(boxes_[0].text, holter_view::FormatWithText(Text(8050), root));
        // Taken away again so that the next block fails for its missing data file and not for lack
        // of space.
        holter_view::SetFreeSpaceProvider({});
    }
    // A package that cannot be written (the data file is gone): -1, no completion message.
    {
        boxes_.clear();
        SDiagnosisInfo gone = made.days[0];
        // Only the data path is broken; the Rst paths still lead to existing files. The failure
        // thus comes while the package is made, and -1 is the only sign of it, as no box appears.
        gone.Record.DataFilePath = (Root() / "cases" / "R" / "gone.DAT").string();
        Vectors v;
        Add(v, gone);
        EXPECT_EQ(Export(v, Root() / "out"), -1);
        EXPECT_TRUE(Packages(Root() / "out").empty());
        EXPECT_TRUE(boxes_.empty());
    }
}

// ---- the dialog ----

class Dialog : public Transfer {
protected:
    void SetUp() override
    {
        // Must come first: it sets up the language, the message hook and the temporary folders
        // that the dialog tests build on.
        Transfer::SetUp();
        // The dialog's settings live in the lab ini; a fresh test home has no folder for it, and
        // the ini writers never create one.
        std::string labIni;
        ASSERT_EQ(CIniReadWrite::GetIniFile(labIni, INI_LAB), 0);
        fs::create_directories(fs::path(labIni).parent_path());
        // Starts from known settings: no backup folder and no deletion after import or export. A
        // test that wants others must store them before it runs the dialog.
        CIniReadWrite::ClearItem("GlobeParam", "DataBackupPath", INI_LAB);
        CIniReadWrite::SaveInt("GlobeParam", "DeleteImportFile", 0, INI_LAB);
        CIniReadWrite::SaveInt("GlobeParam", "DeleteExportFile", 0, INI_LAB);
    }
    // Runs the dialog in `mode` with `step` inside its loop; the step ends it.
    void Run(CImpAndExpDataDlg& dialog, int mode, const std::function<void()>& step)
    {
        // Mode 1 is import and mode 0 export; the texts are chosen to match and set before the
        // loop starts.
        dialog.SetTitleText(Text(mode == 1 ? 187 : 186));
        dialog.SetFolderLabel(Text(mode == 1 ? 191 : 188));
        dialog.SetActionText(Text(mode == 1 ? 193 : 189));
        dialog.SetGroupText(Text(190));
        dialog.SetMode(mode);
        // An ASSERT that fails inside step leaves only step, so EndDialog is still reached and the
        // loop cannot hang. IDCANCEL closes the dialog without standing for a press of the action
        // button.
        analysistest::RunModal(dialog, [&] {
            step();
            dialog.EndDialog(platform::ui::IDCANCEL);
        });
    }
    void UseBackupFolder(const fs::path& folder)
    {
        fs::create_directories(folder);
        CIniReadWrite::SaveString("GlobeParam", "DataBackupPath", folder.string(), INI_LAB);
    }
    // Exports the case days into `folder` through the entry object.
    void ExportInto(const MadeCase& made, const fs::path& folder)
    {
        Vectors v;
        for (const SDiagnosisInfo& day : made.days)
            Add(v, day);
        // A successful export also leaves its completion text in boxes_, which a test that looks
        // at the dialog's own texts has to allow for. The assertion returns from this helper only,
        // not from the test.
        ASSERT_EQ(Export(v, folder), 0);
    }
};

TEST_F(Dialog, AMissingBackupFolderSettingGivesTheDefaultFolder)
{
    analysistest::MessageSpy owner;
    CImpAndExpDataDlg dialog(&owner);
    const fs::path expected = platform::DataFolder() / "VelmoraECGLab" / "Backup";
    // Removed beforehand, so the folder can only be there later if the dialog made it. Export
    // refuses a missing folder, so the export inside the step relies on that.
    fs::remove_all(expected);
    const MadeCase made = SmallCase("B", 1);
    // Starts as true, so the check at the end also fails if the step never ran.
    bool defaultShown = true;
    Run(dialog, 1, [&] {
        defaultShown = dialog.findChild<CVelmoraBTN*>(QStringLiteral("btn_1264"))->isVisible();
        // The default folder was created and is listed: a package put there shows up.
        ExportInto(made, expected);
        // The package was written after the list had been filled, so the list has to be read
        // again.
        dialog.FillList();
        EXPECT_EQ(dialog.List()->rowCount(), 1);
        analysistest::SaveArtefact(dialog, QStringLiteral("ImpAndExpDataDlg_import"));
    });
    EXPECT_EQ(dialog.GetDefaultFolder(), expected.string());
    EXPECT_EQ(dialog.GetBackupFolder(), expected.string());
    // The default is expected in the settings too, not only in the dialog, so that the next dialog
    // finds it there.
    std::string stored;
    EXPECT_EQ(CIniReadWrite::LoadStringW("GlobeParam", "DataBackupPath", stored, INI_LAB), 0);
    EXPECT_EQ(stored, expected.string());
    EXPECT_FALSE(defaultShown);
}

TEST_F(Dialog, ListsOneRowPerCaseWithThePartsColumns)
{
    const fs::path backup = Root() / "backup";
    UseBackupFolder(backup);
    const MadeCase three = SmallCase("L3", 3);
    const MadeCase one = SmallCase("L1", 1);
    ExportInto(three, backup);
    ExportInto(one, backup);
    // A package of header version 2 beside them is not listed.
    const fs::path first = Packages(backup).at(0);
    std::string bytes = Bytes(first);
    // Changes the version in the header and leaves the lengths alone. The copy gets a name of its
    // own, so the package it was made from stays valid beside it.
    bytes[24] = 2;
    Write(backup / "29990101000000.BBKP", bytes);

    CImpAndExpDataDlg dialog;
    Run(dialog, 1, [&] {
        QTableWidget* list = dialog.List();
        // Five packages lie in the folder: three days of one case, one single day and the one with
        // the other version. They must come to two rows.
        ASSERT_EQ(list->rowCount(), 2);
        ASSERT_EQ(dialog.ListedCases().size(), 2u);
        // Which case is listed first depends on whether both exports fell into the same second, so
        // the row is looked up by its day count.
        int threeDayRow = dialog.ListedCases()[0].DayCount == 3 ? 0 : 1;
        EXPECT_EQ(dialog.ListedCases()[static_cast<size_t>(threeDayRow)].DayCount, 3);
        EXPECT_EQ(dialog.ListedCases()[static_cast<size_t>(1 - threeDayRow)].DayCount, 1);
        const SDiagnosisInfo& info = dialog.ListedCases()[static_cast<size_t>(threeDayRow)];
        EXPECT_EQ(list->item(threeDayRow, 0)->text(), QString::number(threeDayRow + 1));
        EXPECT_EQ(list->item(threeDayRow, 1)->text(), QString::fromStdString(info.Patient.Name));
        EXPECT_EQ(list->item(threeDayRow, 2)->text(), QStringLiteral("N-L3"));
        // This is day 46000 and 3600000 ms from SmallCase, turned into date and time.
        EXPECT_EQ(list->item(threeDayRow, 3)->text(), QStringLiteral("2025-12-09 01:00:00"));
        EXPECT_EQ(list->item(threeDayRow, 4)->text(), QStringLiteral("3"));
        // SmallCase gives 3600 seconds per day, so three days make 10800 seconds, shown as three
        // hours. The length comes from the record and not from the size of the small files.
        EXPECT_EQ(list->item(threeDayRow, 5)->text(), QStringLiteral("03:00:00"));
        EXPECT_TRUE(list->item(threeDayRow, 6)->text().endsWith(QStringLiteral("_day1.BBKP")));
    });
}

TEST_F(Dialog, ImportsTickedRowsAndDeletesOnlyImportedPackages)
{
    const fs::path backup = Root() / "backup";
    UseBackupFolder(backup);
    CIniReadWrite::SaveInt("GlobeParam", "DeleteImportFile", 1, INI_LAB);
    const MadeCase a = SmallCase("IA", 1);
    const MadeCase b = SmallCase("IB", 1);
    const MadeCase c = SmallCase("IC", 1);
    for (const MadeCase* made : {&a, &b, &c})
        ExportInto(*made, backup);
    const std::vector<fs::path> packages = Packages(backup);
    // Three exports in quick succession may fall into one second; they still have to give three
    // packages and not overwrite each other.
    ASSERT_EQ(packages.size(), 3u);

    analysistest::MessageSpy owner;
    CImpAndExpDataDlg dialog(&owner);
    int clock = 0;
    // Moves on by one second per call, from 14:03:05. Two imports that ask once each get the
    // folders 20260302140305 and 20260302140306.
    dialog.SetClock([&] { return COleDateTime(2026, 3, 2, 14, 3, 5 + clock++); });
    // The last listed case is in the database already, and the user declines it.
    std::string declined;
    // Captured by reference, because the number to decline is known only once the dialog has
    // listed the packages; the step sets it before it starts the import.
    dialog.SetCaseExistsCheck([&](const SDiagnosisInfo& info) { return info.PatientNo == declined; });
    // Only the question ending in text 321 is declined; any other box is answered with IDOK.
    answer_ = [](const VelmoraMessageBoxRequest& request) {
        return request.text.endsWith(Text(321)) ? platform::ui::IDCANCEL : platform::ui::IDOK;
    };
    Run(dialog, 1, [&] {
        ASSERT_EQ(dialog.List()->rowCount(), 3);
        declined = dialog.ListedCases()[2].PatientNo;
        for (int row = 0; row < 3; ++row)
            dialog.OnListClick(row, true);
        EXPECT_TRUE(dialog.findChild<QCheckBox*>(QStringLiteral("check_1405"))->isChecked());
        dialog.OnBnClickedAction();
    });
    // The dialog's messages to its owner are posted, so they must be delivered before they can be
    // counted.
    analysistest::ProcessEvents();
    EXPECT_EQ(owner.Count(WM_IMPEXP_SHOW_LIST), 2);
    QStringList texts = BoxTexts();
    // This is the text that a complete import shows in ANewCaseFolderSkipsTakenStamps; with one of
    // three cases declined it must not appear.
    EXPECT_FALSE(texts.contains(Text(199) + Text(43555)));
    EXPECT_TRUE(fs::exists(DataFolder() / "20260302140305" / "20260302140305.DAT"));
    EXPECT_TRUE(fs::exists(DataFolder() / "20260302140306" / "20260302140306.DAT"));
    // The two imported packages are gone, the declined one stays.
    const std::vector<fs::path> left = Packages(backup);
    ASSERT_EQ(left.size(), 1u);
    // The rows follow the sorted package names, so the declined third row is packages[2].
    EXPECT_EQ(left[0], packages[2]);
    // The imported cases are in the case database, as new cases on their new files.
    CVelmoraDataBaseEx database;
    std::vector<SDiagnosisInfo> stored;
    long total = 0;
    ASSERT_EQ(database.GetDiagnosisInfoLike(stored, total, "", "", 10, 0), CASE_OK);
    std::set<std::string> paths;
    for (const SDiagnosisInfo& info : stored) {
        paths.insert(info.Record.DataFilePath);
        EXPECT_EQ(info.Record.RstFilePath, info.Record.DataFilePath + "Rst");
        EXPECT_EQ(info.LockFlag, 0);
    }
    // The whole set can be compared because SetUp removed the database: a case stored by another
    // test would show up as an extra path. A set is used so that the order of the query does not
    // matter.
    EXPECT_EQ(paths, (std::set<std::string>{(DataFolder() / "20260302140305" / "20260302140305.DAT").string(),
                                            (DataFolder() / "20260302140306" / "20260302140306.DAT").string()}));
}

TEST_F(Dialog, ACaseTheDatabaseRefusesLeavesNoFilesAndKeepsItsPackage)
{
    const fs::path backup = Root() / "backup";
    UseBackupFolder(backup);
    CIniReadWrite::SaveInt("GlobeParam", "DeleteImportFile", 1, INI_LAB);
    const MadeCase made = SmallCase("RF", 1);
    ExportInto(made, backup);
    analysistest::MessageSpy owner;
    CImpAndExpDataDlg dialog(&owner);
    dialog.SetClock([] { return COleDateTime(2026, 3, 2, 14, 3, 5); });
    dialog.SetCaseExistsCheck([](const SDiagnosisInfo&) { return false; });
    int asked = 0;
    // Takes the place of the database and refuses the case. It is called when the files are
    // already in place, which is why the dialog has to remove them again after the refusal.
    dialog.SetCaseStore([&](SDiagnosisInfo& info) {
        ++asked;
        EXPECT_TRUE(fs::exists(info.Record.DataFilePath));
        EXPECT_EQ(info.CaseId[0], 0);  // a new case of this database
        return false;
    });
    Run(dialog, 1, [&] {
        dialog.OnListClick(0, false);
        dialog.OnBnClickedAction();
    });
    analysistest::ProcessEvents();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(fs::exists(DataFolder() / "20260302140305"));
    // Deletion after import is switched on, yet the package stays, because the case was not
    // stored.
    EXPECT_EQ(Packages(backup).size(), 1u);
    EXPECT_EQ(owner.Count(WM_IMPEXP_SHOW_LIST), 0);
}

TEST_F(Dialog, ANewCaseFolderSkipsTakenStamps)
{
    const fs::path backup = Root() / "backup";
    UseBackupFolder(backup);
    const MadeCase made = SmallCase("ST", 1);
    ExportInto(made, backup);
    // The clock stands still, so the stamp and the stamp with 1 added are both taken. The next
    // digit goes onto the name already tried: 20260302140305, then 202603021403051, then
    // 2026030214030512.
    fs::create_directories(DataFolder() / "20260302140305");
    fs::create_directories(DataFolder() / "202603021403051");
    CImpAndExpDataDlg dialog;
    dialog.SetClock([] { return COleDateTime(2026, 3, 2, 14, 3, 5); });
    dialog.SetCaseExistsCheck([](const SDiagnosisInfo&) { return false; });
    Run(dialog, 1, [&] {
        dialog.OnListClick(0, false);
        dialog.OnBnClickedAction();
    });
    ExpectSameCaseFiles(made.days[0], DataFolder() / "2026030214030512" / "2026030214030512.DAT", 1);
    EXPECT_TRUE(BoxTexts().contains(Text(199) + Text(43555)));
}

TEST_F(Dialog, ExportTellsTheCaseListWhetherItMayDelete)
{
    const fs::path backup = Root() / "backup";
    UseBackupFolder(backup);
    const MadeCase made = SmallCase("E", 1);
    SDiagnosisInfo gone = made.days[0];
    // A data file that does not exist makes the writing fail while the rest of the record stays
    // usable.
    gone.Record.DataFilePath = (Root() / "cases" / "E" / "gone.DAT").string();
    struct Case {
        const char* what;
        bool deleteTicked;
        bool fails;
        // The one message the owner should get. Only a written export with deletion ticked may ask
        // for the cases to be deleted; otherwise just the selection is cleared.
        uint32_t expected;
    };
    const Case cases[] = {
        {"written, delete ticked", true, false, WM_IMPEXP_DELETE_CASES},
        {"written, delete not ticked", false, false, WM_IMPEXP_CLEAR_SELECTION},
        {"write failed, delete ticked", true, true, WM_IMPEXP_CLEAR_SELECTION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CIniReadWrite::SaveInt("GlobeParam", "DeleteExportFile", c.deleteTicked ? 1 : 0, INI_LAB);
        const auto casesBefore = Snapshot(Root() / "cases");
        analysistest::MessageSpy owner;
        CImpAndExpDataDlg dialog(&owner);
        dialog.SetExportCases({c.fails ? gone : made.days[0]});
        boxes_.clear();
        Run(dialog, 0, [&] {
            if (c.deleteTicked)
                analysistest::SaveArtefact(dialog, QStringLiteral("ImpAndExpDataDlg_export"));
            dialog.OnBnClickedAction();
        });
        analysistest::ProcessEvents();
        EXPECT_EQ(owner.Count(WM_IMPEXP_DELETE_CASES), c.expected == WM_IMPEXP_DELETE_CASES ? 1 : 0);
        EXPECT_EQ(owner.Count(WM_IMPEXP_CLEAR_SELECTION), c.expected == WM_IMPEXP_CLEAR_SELECTION ? 1 : 0);
        EXPECT_EQ(BoxTexts().contains(Text(196)), !c.fails);
        // The dialog itself must not touch the case files, even with deletion ticked: it only
        // tells its owner, here a spy that deletes nothing.
        EXPECT_EQ(Snapshot(Root() / "cases"), casesBefore);
    }
    // Too little room: text 8050 with the drive root, nothing posted.
    holter_view::SetFreeSpaceProvider([](const fs::path&) { return uint64_t{10}; });
    analysistest::MessageSpy owner;
    CImpAndExpDataDlg dialog(&owner);
    dialog.SetExportCases({made.days[0]});
    boxes_.clear();
    // The successful rounds above left their packages in this folder, so the count is compared
    // with the one before and not with zero.
    const size_t packagesBefore = Packages(backup).size();
    Run(dialog, 0, [&] { dialog.OnBnClickedAction(); });
    analysistest::ProcessEvents();
    // Neither message may be posted here. The last round stored the delete setting as on, so a
    // request to delete would show.
    EXPECT_TRUE(owner.messages.empty());
    EXPECT_EQ(Packages(backup).size(), packagesBefore);
    EXPECT_EQ(BoxTexts(), QStringList{holter_view::FormatWithText(
                              Text(8050), QString::fromStdString(holter_view::DriveRoot(backup).string()))});
}

TEST_F(Dialog, OnlyAnExistingFolderIsOpened)
{
    const fs::path file = Root() / "program.sh";
    // An ordinary file as the backup setting: handing it to the system would open or run it
    // instead of showing a folder.
    Write(file, "#!/bin/sh\n");
    struct Case {
        fs::path setting;
        bool opened;
    };
    const Case cases[] = {{Root() / "backup", true}, {file, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting.string());
        if (c.opened)
            fs::create_directories(c.setting);
        CIniReadWrite::SaveString("GlobeParam", "DataBackupPath", c.setting.string(), INI_LAB);
        std::vector<fs::path> opened;
        CImpAndExpDataDlg dialog;
        // Records the folder and reports success, so no file manager is started during the test.
        dialog.SetFolderOpener([&](const fs::path& folder) {
            opened.push_back(folder);
            return true;
        });
        Run(dialog, 1, [&] { dialog.OnBnClickedOpenFolder(); });
        EXPECT_EQ(opened.size(), c.opened ? 1u : 0u);
    }
}

}  // namespace
