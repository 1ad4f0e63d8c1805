// The two new-patient dialogs over card folders laid out as recorder cards (the removable-media
// provider lists them through QUENTA_REMOVABLE), a data folder and case database of their own,
// and message boxes answered by a hook: the network dialog's copy and save, discard during the
// beat check, window close and refused ids; the stand-alone dialog's validation, card removal,
// GDT request, existing-case question and the store of a recording of two days.
#include "ExportHolterV2.h"

#include <HolterView/DlgNewPatient.h>
#include <HolterView/DlgNewPatientQuenta.h>
#include <HolterView/ResourceStrings.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/OleDateTime.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/CaseFiles.h>
#include <HolterCases/PatientManager.h>
#include <HolterCases/VelmoraDataBaseEx.h>
#include <HolterHost/GdtExchange.h>
#include <HolterHost/NetworkCase.h>
#include <HolterHost/NewPatientRules.h>
#include <HolterHost/RecorderCard.h>
#include <HolterWidgets/UiText.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraEdit.h>
#include <HolterWidgets/VelmoraMessageBox.h>

#include <RecorderCards.h>

#include <platform/Ini.h>
#include <platform/Text.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/MessageBox.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;

// Runs the real new-patient dialogs against a made-up recorder card and checks files, database
// rows, card flags and message boxes afterwards. The base fixture points the process-wide settings
// at temporary folders, creates the entry object and records the boxes; the network fixture adds a
// card and the case read from it. A test prepares card and hooks first, builds the dialog, and
// gives RunModal a step that works inside the modal loop and has to end the dialog. Settings,
// hooks and client type are shared by the whole process, so they are put back after use.
extern "C" IHolter* GetHolterDlg();

namespace {

QString Res(unsigned id) { return QString::fromStdString(LoadResString(id)); }

// Returns the code the dialog ended with. The step is queued before DoModal and runs once its
// event loop starts; unless a click in it closes the dialog, the step must call EndDialog itself.
int RunModal(CVelmoraModalBaseDlg& dialog, const std::function<void()>& step)
{
    QTimer::singleShot(0, &dialog, [&] { step(); });
    QTimer guard;
    guard.setSingleShot(true);
    // Ends a dialog that nobody closed after two minutes, with -1, which is neither OK nor cancel.
    // This also covers a step that a failed ASSERT left early, before its EndDialog.
    QObject::connect(&guard, &QTimer::timeout, &dialog, [&] { dialog.EndDialog(-1); });
    guard.start(120000);
    return dialog.DoModal();
}

void Click(CVelmoraModalBaseDlg& dialog, int id)
{
    auto* button = dialog.FindChildById<CVelmoraBTN>(id);
    // The ASSERT leaves this helper only; the calling step goes on after a button that was not
    // found.
    ASSERT_NE(button, nullptr) << id;
    QTest::mouseClick(button, Qt::LeftButton);
}

void SavePicture(QWidget& window, const char* name)
{
    const QString artefacts = QString::fromUtf8(QUENTA_ARTEFACTS_DIR);
    QDir().mkpath(artefacts);
    EXPECT_TRUE(window.grab().save(artefacts + QLatin1Char('/') + QLatin1String(name)));
}

// Counts the direct entries, not those of subfolders. A folder that cannot be opened counts as 0,
// because the error code ends the loop instead of an exception.
size_t EntriesIn(const fs::path& folder)
{
    std::error_code error;
    size_t n = 0;
    for (auto it = fs::directory_iterator(folder, error); !error && it != fs::directory_iterator(); it.increment(error))
        ++n;
    return n;
}

// Every test: a card folder and a data folder of its own, the message boxes recorded (answered
// by `answer`), GDT off and the display filter off unless a test sets them.
class NewPatientDialogs : public testing::Test {
protected:
    // The order counts: the folders and the environment variable come first, the language before
    // the entry object, and the old settings are read before they are overwritten.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        card = fs::path(m_dir.path().toStdString()) / "card";
        data = fs::path(m_dir.path().toStdString()) / "data";
        fs::create_directories(card);
        fs::create_directories(data);
        ::setenv("QUENTA_REMOVABLE", card.c_str(), 1);
        // The dialogs run under the module's entry object, which chooses the language file.
        CEnvSingleton* env = CEnvSingleton::Instance();
        env->SetLanguage(LANGUAGE_CHINESE);
        entry = dynamic_cast<CExportHolterV2*>(GetHolterDlg());
        ASSERT_NE(entry, nullptr);
        // The old values are kept because the settings object is one for the whole process;
        // TearDown writes them back.
        env->GetFilePath(m_savedData);
        // Case folders are now made under the temporary data folder, where the tests look for
        // them.
        env->SetFilePath(data.string());
        env->GetGDTInfo(m_savedGdt);
        env->SaveGDTInfo(SGDTCfg{});
        env->GetFilterCfg(m_savedFilter);
        // The answer is read when a box comes up, so a test can change it at any time before that.
        m_previousBox = SetVelmoraMessageBoxHook([this](const VelmoraMessageBoxRequest& request) {
            boxes.push_back(request);
            return answer;
        });
        CPatientManager::GetPatientInInstance()->SetDataProfilePath(card.string());
        CPatientManager::GetPatientInInstance()->SetClientType(0);
    }
    // The entry object is released while the test's settings still hold; after that the hook and
    // the saved settings go back.
    void TearDown() override
    {
        if (entry != nullptr)
            entry->Release();
        SetVelmoraMessageBoxHook(m_previousBox);
        CEnvSingleton* env = CEnvSingleton::Instance();
        env->SetFilePath(m_savedData);
        env->SaveGDTInfo(m_savedGdt);
        env->SaveFilterCfg(m_savedFilter);
        ::unsetenv("QUENTA_REMOVABLE");
    }
    // Looks for the exact text among all boxes so far, whatever their order or number.
    bool Shown(const QString& text) const
    {
        for (const VelmoraMessageBoxRequest& box : boxes) {
            if (box.text == text)
                return true;
        }
        return false;
    }
    // Gives the total reported by the query and not the size of the list it fills. Most callers
    // compare it with a count taken earlier, so cases of the same name stored by other tests do no
    // harm.
    int StoredCases(const std::string& name)
    {
        CVelmoraDataBaseEx database;
        std::vector<SDiagnosisInfo> cases;
        long total = 0;
        database.GetDiagnosisInfo(cases, total, name, "", 100, 0, FIELD_NONE, 1);
        return static_cast<int>(total);
    }

    fs::path card;
    fs::path data;
    CExportHolterV2* entry = nullptr;
    std::vector<VelmoraMessageBoxRequest> boxes;
    int answer = platform::ui::IDOK;

private:
    // Removes the folder with everything in it when the fixture is destroyed, which is after
    // TearDown.
    QTemporaryDir m_dir;
    std::string m_savedData;
    SGDTCfg m_savedGdt;
    SFilterCfg m_savedFilter;
    VelmoraMessageBoxHook m_previousBox;
};

// ---------------------------------------------------------------- the network dialog

class NetworkDialog : public NewPatientDialogs {
protected:
    void SetUp() override
    {
        // Must come first: the card path used below is set there.
        NewPatientDialogs::SetUp();
        ASSERT_TRUE(recorder_cards::BuildIniCard3(card));
        // The case comes from the card itself, as the network dialog expects it. It is a copy in
        // memory and stays usable when a test removes the card later.
        ASSERT_TRUE(ReadNetworkIniCard(card, info));
    }
    SDiagnosisInfo info;
};

TEST_F(NetworkDialog, CopyAndSaveMakesTheCaseFolderFlagsTheCardAndStoresTheCase)
{
    // Taken before the dialog, so that the one new row can be told from older ones.
    const int casesBefore = StoredCases("Li Si");
    CDlgNewPatientQuenta dialog;
    // Id and case have to be set before the dialog is shown, since its fields are checked as soon
    // as it is open.
    dialog.SetCheckListID("EXAM0815");
    dialog.SetSDiagnInfo(info);
    const int code = RunModal(dialog, [&] {
        ASSERT_NE(dialog.StatusLine(), nullptr);
        EXPECT_EQ(dialog.StatusLine()->text(), Res(8018) + QString::fromStdString(card.string()));
        EXPECT_FALSE(Res(8018).isEmpty());
        // Without the beat check only "save only" is offered.
        EXPECT_FALSE(dialog.FindChildById<CVelmoraBTN>(IDC_NETPAT_ANALYSE)->isEnabled());
        // The text carries a %d, filled here the way the dialog should show it for a card of three
        // leads.
        EXPECT_EQ(dialog.FindChildById<QLabel>(IDC_NETPAT_LEADS)->text(), Res(8045).replace(QStringLiteral("%d"), QStringLiteral("3")));
        EXPECT_EQ(dialog.FindChildById<QLabel>(IDC_NETPAT_RATE)->text(), QStringLiteral("256"));
        EXPECT_EQ(dialog.FindChildById<QLabel>(IDC_NETPAT_VLP)->text(), Res(8009));
        EXPECT_EQ(dialog.FindChildById<QDateEdit>(IDC_NETPAT_DATE)->date(), QDate(2024, 5, 1));
        // Taken before the click below, which closes the dialog.
        SavePicture(dialog, "DlgNewPatientQuenta.png");
        Click(dialog, IDC_NETPAT_SAVE);
    });
    // The checks after this one need a finished save, so the test stops here if there was none.
    ASSERT_EQ(code, platform::ui::IDOK);
    EXPECT_TRUE(boxes.empty());
    // The id names both folder and file: EXAM0815 gives Holter File/EXAM0815/EXAM0815.DAT.
    const fs::path dataFile = data / "Holter File" / "EXAM0815" / "EXAM0815.DAT";
    EXPECT_TRUE(fs::is_regular_file(dataFile));
    // Both flags are set on the card after a network save; the stand-alone dialog's store, in the
    // last test, leaves InitFlag at 0.
    EXPECT_EQ(platform::IniGetString(card / kCardIniFile, "RecordInfo", "CopyFlag", ""), "1");
    EXPECT_EQ(platform::IniGetString(card / kCardIniFile, "RecordInfo", "InitFlag", ""), "1");
    const SDiagnosisInfo& stored = dialog.GetDiagnosisInfo();
    EXPECT_EQ(stored.Record.RecordInfoId, -1);
    EXPECT_EQ(stored.Record.DataFilePath, dataFile.string());
    // The suffix is added to the full name and does not replace the extension, which gives
    // EXAM0815.DATRst.
    EXPECT_EQ(stored.Record.RstFilePath, dataFile.string() + "Rst");
    EXPECT_EQ(stored.Record.ADGain, 328);
    // A first character other than zero means that a case id was given.
    EXPECT_NE(stored.CaseId[0], 0);
    EXPECT_EQ(StoredCases("Li Si"), casesBefore + 1);
}

TEST_F(NetworkDialog, ADiscardDuringTheBeatCheckDeletesTheCopiedCaseAndCancels)
{
    const fs::path caseFolder = data / "Holter File" / "EXAM0816";
    const int casesBefore = StoredCases("Li Si");
    std::vector<std::string> beforeDiscard;
    // Plays the beat check: it adds a file to the copied case, lists the folder, sends the discard
    // message to its owner and ends with cancel. It is installed before the dialog is built,
    // because the analyse button is offered only with a check in place.
    const NewRecordingQrsCheck previous = SetNewRecordingQrsCheck([&](QWidget* owner) {
        // A file that the copy did not make; it has to go with the rest of the case.
        std::ofstream(caseFolder / "EXAM0816.Act") << "diary";
        // Listed before the message is sent, since the folder does not outlive the discard.
        for (const auto& entry : fs::directory_iterator(caseFolder))
            beforeDiscard.push_back(entry.path().filename().string());
        platform::ui::SendWindowMessage(owner, WM_DISCARD_NEW_RECORDING, 0, 0);
        return platform::ui::IDCANCEL;
    });
    CDlgNewPatientQuenta dialog;
    dialog.SetCheckListID("EXAM0816");
    dialog.SetSDiagnInfo(info);
    const int code = RunModal(dialog, [&] {
        EXPECT_TRUE(dialog.FindChildById<CVelmoraBTN>(IDC_NETPAT_ANALYSE)->isEnabled());
        Click(dialog, IDC_NETPAT_ANALYSE);
    });
    // The hook refers to locals of this test, so it must not stay installed after it.
    SetNewRecordingQrsCheck(previous);
    EXPECT_EQ(code, platform::ui::IDCANCEL);
    // The copy had made the data file and the pace and event files.
    for (const char* name : {"EXAM0816.DAT", "EXAM0816.Pac", "EXAM0816.Evt", "EXAM0816.Act"})
        EXPECT_NE(std::find(beforeDiscard.begin(), beforeDiscard.end(), name), beforeDiscard.end()) << name;
    // The case folder goes as a whole, while its parent, shared by all cases, stays. No row is
    // left in the database either.
    EXPECT_FALSE(fs::exists(caseFolder));
    EXPECT_TRUE(fs::is_directory(data / "Holter File"));
    EXPECT_EQ(StoredCases("Li Si"), casesBefore);
}

TEST_F(NetworkDialog, ACheckedRecordingGoesToTheAnalysisAndItsFilesAreHandedBack)
{
    const NewRecordingQrsCheck previousCheck = SetNewRecordingQrsCheck([](QWidget*) { return platform::ui::IDOK; });
    std::vector<SDiagnosisInfo> analysed;
    // Takes the place of the analysis: it records the case it is given and writes the results
    // file, which the list of files below includes.
    const NewRecordingAnalysisSetup previousSetup = SetNewRecordingAnalysisSetup([&](const SDiagnosisInfo& case_, QWidget*) {
        analysed.push_back(case_);
        std::ofstream(case_.Record.RstFilePath) << "results";
    });
    // Set for this test only and put back right after the dialog, ahead of the assertions, so that
    // a failed one cannot carry it into the next test.
    CPatientManager::GetPatientInInstance()->SetClientType(1);
    CDlgNewPatientQuenta dialog;
    dialog.SetCheckListID("EXAM0820");
    dialog.SetSDiagnInfo(info);
    const int code = RunModal(dialog, [&] { Click(dialog, IDC_NETPAT_ANALYSE); });
    CPatientManager::GetPatientInInstance()->SetClientType(0);
    SetNewRecordingQrsCheck(previousCheck);
    SetNewRecordingAnalysisSetup(previousSetup);

    EXPECT_EQ(code, platform::ui::IDOK);
    ASSERT_EQ(analysed.size(), 1u);
    EXPECT_EQ(analysed[0].Record.RecordInfoId, -1);
    EXPECT_EQ(CPatientManager::GetPatientInInstance()->GetCurrentAnalyDay(), 1);
    const fs::path folder = data / "Holter File" / "EXAM0820";
    std::vector<tagFileInfo> files;
    dialog.GetFileInfo(files);
    // The order is part of the check, since the entries are compared by position: data, results,
    // pace, events.
    const std::vector<std::pair<int, fs::path>> expected = {{kNetFileData, folder / "EXAM0820.DAT"},
                                                            {kNetFileRst, folder / "EXAM0820.DATRst"},
                                                            {kNetFilePace, folder / "EXAM0820.Pac"},
                                                            {kNetFileEvents, folder / "EXAM0820.Evt"}};
    // Sizes must agree before both lists are read with the same index.
    ASSERT_EQ(files.size(), expected.size());
    for (size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(files[i].FileKind, expected[i].first) << i;
        // Local paths are UTF-16 in the file list and are converted for the comparison.
        EXPECT_EQ(platform::Utf16ToUtf8(files[i].LocalPath), expected[i].second.string()) << i;
    }
}

TEST_F(NetworkDialog, ClosingTheWindowCancelsAndStoresNothing)
{
    CDlgNewPatientQuenta dialog;
    dialog.SetCheckListID("EXAM0817");
    dialog.SetSDiagnInfo(info);
    // Closing the window must come out as cancel, the same code as the button's, and leave no case
    // folder.
    const int code = RunModal(dialog, [&] { dialog.close(); });
    EXPECT_EQ(code, platform::ui::IDCANCEL);
    EXPECT_FALSE(fs::exists(data / "Holter File" / "EXAM0817"));
}

TEST_F(NetworkDialog, AnIdThatIsNoPlainNameIsRefusedAndNothingIsWritten)
{
    // Used as a folder name, the first id would climb out of the case folder's parent, the second
    // would make a nested folder and the third is the parent itself.
    for (const char* id : {"../x", "a/b", ".."}) {
        boxes.clear();
        CDlgNewPatientQuenta dialog;
        dialog.SetCheckListID(id);
        dialog.SetSDiagnInfo(info);
        const int code = RunModal(dialog, [&] {
            Click(dialog, IDC_NETPAT_SAVE);
            // The refusal keeps the dialog open for another try, so the step has to end it.
            EXPECT_TRUE(dialog.isVisible());
            dialog.EndDialog(platform::ui::IDCANCEL);
        });
        EXPECT_EQ(code, platform::ui::IDCANCEL) << id;
        EXPECT_TRUE(Shown(Res(8056))) << id;
        // Zero entries means that not even the common Holter File folder was created before the id
        // was refused.
        EXPECT_EQ(EntriesIn(data), 0u) << id;
    }
}

TEST_F(NetworkDialog, WithoutACardSavingShowsTheNoCardTextAndStaysOpen)
{
    // Removed after SetUp has read the case from it, so the dialog has a case but no card to copy
    // from.
    fs::remove_all(card);
    CDlgNewPatientQuenta dialog;
    dialog.SetCheckListID("EXAM0818");
    dialog.SetSDiagnInfo(info);
    const int code = RunModal(dialog, [&] {
        // Searches for the card again, which puts the no-card text in the status line; the save
        // after it shows the same text in a box.
        Click(dialog, IDC_NETPAT_FIND);
        EXPECT_EQ(dialog.StatusLine()->text(), Res(8019));
        Click(dialog, IDC_NETPAT_SAVE);
        EXPECT_TRUE(dialog.isVisible());
        dialog.EndDialog(platform::ui::IDCANCEL);
    });
    EXPECT_EQ(code, platform::ui::IDCANCEL);
    EXPECT_TRUE(Shown(Res(8019)));
    EXPECT_EQ(EntriesIn(data), 0u);
}

TEST_F(NetworkDialog, TheEntryObjectHearsACloseAsNotConfirmed)
{
    tagECGCheckList checkList{};
    tagECGPatient patient{};
    tagDeviceSet deviceSet{};
    uint32_t mask = 0;
    // Turns the card's case into the workstation's records, as they would come with a real call.
    CVelmoraDataBaseEx::TransStructA(info, checkList, patient, deviceSet, mask);
    std::u16string id = u"EXAM0819";
    // Starts as true, so the false at the end must have been written by the call.
    bool confirmed = true;
    bool changed = false;
    HolterFileList files;
    tagECGResult result{};
    std::vector<char16_t> diagnosis(4096);
    result.Diagnosis = diagnosis.data();
    QTimer closer;
    // The dialog is created inside the call, so RunModal has no object to work on. A timer looks
    // for it from outside and closes it.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        // The cast makes sure that only this dialog is closed and not some other modal window.
        if (QWidget* modal = QApplication::activeModalWidget(); modal && qobject_cast<CDlgNewPatientQuenta*>(modal))
            modal->close();
    });
    // Repeats every 50 ms, because the first ticks may come before the dialog is up.
    closer.start(50);
    EXPECT_EQ(entry->NewQuentaPatient(&id, &checkList, &patient, &deviceSet, &confirmed, &files, &mask, &result,
                                     &changed),
              0);
    EXPECT_FALSE(confirmed);
    EXPECT_FALSE(fs::exists(data / "Holter File" / "EXAM0819"));
}

// ---------------------------------------------------------------- the stand-alone dialog

TEST_F(NewPatientDialogs, ValidationPatientTypeOfTheAgeAndTheBirthDateLimit)
{
    CDlgNewPatient dialog;  // no card: nothing is copied
    // The step ends the dialog itself at its last line; the end code does not matter here.
    RunModal(dialog, [&] {
        auto* name = dialog.FindChildById<CVelmoraEditEx>(IDC_NEWPAT_NAME);
        auto* age = dialog.FindChildById<CVelmoraEditEx>(IDC_NEWPAT_AGE);
        auto* mode = dialog.FindChildById<QComboBox>(IDC_NEWPAT_AGE_MODE);
        auto* birth = dialog.FindChildById<QDateEdit>(IDC_NEWPAT_BIRTH);
        auto* type = dialog.FindChildById<QComboBox>(IDC_NEWPAT_PATIENT_TYPE);
        ASSERT_TRUE(name && age && mode && birth && type);

        // The name is checked first: with all fields empty there is one box, about the name. Once
        // the name is set, the empty age brings the other text.
        EXPECT_FALSE(dialog.CheckInput());
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, holter_ui::Text(8047));
        name->setText(QStringLiteral("Wang Wu"));
        EXPECT_FALSE(dialog.CheckInput());
        EXPECT_EQ(boxes.back().text, holter_ui::Text(8052));

        struct Case {
            int age;
            int type;
        };
        // The values sit on both sides of each limit: ages 0 and 1 give type 2, ages 2 to 14 give
        // type 1, and from 15 on it is type 0.
        for (const Case c : {Case{0, 2}, Case{1, 2}, Case{2, 1}, Case{14, 1}, Case{15, 0}, Case{80, 0}}) {
            age->setText(QString::number(c.age));
            EXPECT_TRUE(dialog.CheckInput()) << c.age;
            EXPECT_EQ(type->currentIndex(), c.type) << c.age;
            EXPECT_EQ(dialog.GetDiagnosisInfo().Patient.Age, c.age);
        }

        mode->setCurrentIndex(1);
        // Called directly so that the switch to the birth date takes effect whichever signal of
        // the box the dialog listens to.
        dialog.OnAgeModeChanged();
        const size_t before = boxes.size();
        // Today is the latest date accepted and gives age 0; the day after it is refused.
        birth->setDate(QDate::currentDate());
        EXPECT_TRUE(dialog.CheckInput());
        EXPECT_EQ(dialog.GetDiagnosisInfo().Patient.Age, 0);
        birth->setDate(QDate::currentDate().addDays(1));
        EXPECT_FALSE(dialog.CheckInput());
        // Counted against the number before, so that exactly one box belongs to the refused date.
        ASSERT_EQ(boxes.size(), before + 1);
        EXPECT_EQ(boxes.back().text, holter_ui::Text(8052));
        EXPECT_EQ(boxes.back().caption, holter_ui::Text(8033));
        // A refusal must not throw the user back to the age field: the birth date stays selected
        // and visible for correction.
        EXPECT_EQ(mode->currentIndex(), 1);
        EXPECT_FALSE(birth->isHidden());
        dialog.EndDialog(platform::ui::IDCANCEL);
    });
    // Guards the comparison at the top: with no language file loaded, two empty texts would be
    // equal too.
    EXPECT_FALSE(holter_ui::Text(8047).isEmpty());
}

TEST_F(NewPatientDialogs, ACardPulledOutEmptiesTheFieldsAndShowsTheNoCardTextInRed)
{
    // Built before the dialog, so the card is found at opening and its values are in the fields.
    ASSERT_TRUE(recorder_cards::BuildIniCard3(card));
    CDlgNewPatient dialog;
    RunModal(dialog, [&] {
        EXPECT_TRUE(dialog.CardFound());
        auto* name = dialog.FindChildById<CVelmoraEditEx>(IDC_NEWPAT_NAME);
        EXPECT_EQ(name->text(), QStringLiteral("Li Si"));
        EXPECT_EQ(dialog.FindChildById<QLabel>(IDC_NEWPAT_RATE)->text(), QStringLiteral("256"));
        EXPECT_FALSE(dialog.NoCardShown());
        SavePicture(dialog, "DlgNewPatient.png");

        // Deleting the folder stands for pulling out the card. The poll is called by hand so that
        // the test need not wait for the dialog to look by itself.
        fs::remove_all(card);
        dialog.PollMedia();
        EXPECT_FALSE(dialog.CardFound());
        EXPECT_TRUE(dialog.NoCardShown());
        EXPECT_EQ(dialog.StatusLine()->text(), holter_ui::Text(8019));
        EXPECT_EQ(dialog.StatusLine()->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
        // The patient fields are edits and the recording values are labels, so they are checked in
        // two loops by widget type.
        for (int id : {IDC_NEWPAT_NAME, IDC_NEWPAT_AGE, IDC_NEWPAT_NUMBER, IDC_NEWPAT_HEIGHT, IDC_NEWPAT_WEIGHT})
            EXPECT_TRUE(dialog.FindChildById<CVelmoraEditEx>(id)->text().isEmpty()) << id;
        for (int id : {IDC_NEWPAT_VLP, IDC_NEWPAT_RECORDER, IDC_NEWPAT_LEADS, IDC_NEWPAT_RATE, IDC_NEWPAT_LENGTH})
            EXPECT_TRUE(dialog.FindChildById<QLabel>(id)->text().isEmpty()) << id;
        // The start date gives way to the label for no date, and choosing a folder is offered
        // instead.
        EXPECT_TRUE(dialog.FindChildById(IDC_NEWPAT_START_DATE)->isHidden());
        EXPECT_FALSE(dialog.FindChildById(IDC_NEWPAT_NO_DATE)->isHidden());
        EXPECT_FALSE(dialog.FindChildById(IDC_NEWPAT_CHOOSE_FOLDER)->isHidden());
        SavePicture(dialog, "DlgNewPatientNoCard.png");
        dialog.EndDialog(platform::ui::IDCANCEL);
    });
}

TEST_F(NewPatientDialogs, AnExistingCaseIsAskedAboutAndCancelMakesNoCaseFolder)
{
    ASSERT_TRUE(recorder_cards::BuildIniCard3(card));
    SDiagnosisInfo existing;
    // Read from the same card that the dialog will use, so the stored case matches its recording
    // and the question must come.
    ASSERT_TRUE(ReadIniCard(card, existing));
    {
        // The block closes this database object before the dialog works with the database.
        CVelmoraDataBaseEx database;
        ASSERT_EQ(database.SaveDiagnosisInfo(existing), 0);
    }
    // Cancels the question; the fixture's default would answer OK.
    answer = platform::ui::IDCANCEL;
    CDlgNewPatient dialog;
    RunModal(dialog, [&] {
        Click(dialog, IDC_NEWPAT_STORE);
        // Cancelling the question returns to the dialog and does not close it.
        EXPECT_TRUE(dialog.isVisible());
        dialog.EndDialog(platform::ui::IDCANCEL);
    });
    // One box in all: the question is asked once and no error follows it.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, holter_ui::Text(8025));
    EXPECT_EQ(boxes[0].caption, holter_ui::Text(8030));
    EXPECT_EQ(boxes[0].layout, VELMORA_MB_OKCANCEL);
    // Nothing was created under the data folder: the question comes before any folder is made.
    EXPECT_EQ(EntriesIn(data), 0u);
}

// A GDT request record (type 6302) with the patient fields 3000, 3101, 3102 and 3103; every line
// "lllffff..." with CR LF, the 8100 field stating the record's real length.
std::string GdtRequest()
{
    const auto line = [](const std::string& field, const std::string& content) {
        char length[8];
        std::snprintf(length, sizeof(length), "%03d", int(field.size() + content.size() + 5));
        return length + field + content + "\r\n";
    };
    const std::string body = line("8315", "ECG_01  ") + line("8316", "PRAXIS01") + line("9218", "02.10") +
                             line("3000", "4711") + line("3101", "Schmidt") + line("3102", "Anna") +
                             line("3103", "23091978");
    char total[8];
    // The total has to include the two lines in front of the body: 13 for the 8000 line and 14 for
    // the 8100 line with its five digits. The body's seven lines are 17 + 17 + 14 + 13 + 16 + 13 +
    // 17 = 107, so the field reads 00134.
    std::snprintf(total, sizeof(total), "%05d", int(body.size() + 13 + 14));
    return line("8000", "6302") + line("8100", total) + body;
}

TEST_F(NewPatientDialogs, GdtRequestFillsThePatientAndIsAnsweredAfterTheStore)
{
    const fs::path gdt = data / "GDT";
    SGDTCfg cfg;
    cfg.Switch = 1;
    cfg.Path = gdt.string();
    cfg.InputName = "PRAXEKG1.GDT";
    cfg.OutputName = "EKGPRAX1.GDT";
    // The ids match the request: its 8315 field holds ECG_01 filled up to eight characters, and
    // its 8316 field PRAXIS01.
    cfg.SendID = "ECG_01";
    cfg.RecieveID = "PRAXIS01";
    cfg.CreateAftNew = 1;
    // Saved before the dialog is built, which then shows its GDT button.
    CEnvSingleton::Instance()->SaveGDTInfo(cfg);
    fs::create_directories(gdt);

    CDlgNewPatient dialog;  // no card: the case is stored without a copy
    const int code = RunModal(dialog, [&] {
        ASSERT_FALSE(dialog.FindChildById(IDC_NEWPAT_GDT)->isHidden());
        // There is no request file yet, so the first click must end in a message and leave the
        // dialog open.
        Click(dialog, IDC_NEWPAT_GDT);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, holter_ui::Text(2012));
        EXPECT_EQ(boxes[0].caption, holter_ui::Text(301));

        // Binary mode keeps the CR LF as they are, and the temporary stream is closed at the end
        // of this statement, so the file is complete before the next click.
        std::ofstream(gdt / "PRAXEKG1.GDT", std::ios::binary) << GdtRequest();
        Click(dialog, IDC_NEWPAT_GDT);
        // Still the one box from the first click: the request was read without a message.
        EXPECT_EQ(boxes.size(), 1u);
        // The name is the request patient's as the record conversion gives it.
        SDiagnosisInfo converted;
        // Runs the same conversion over the request that the exchange object holds, so the test
        // does not fix how first and last name are put together.
        CVelmoraDataBaseEx::TransStructB(CGdtExchange::GetInstance()->CheckList(),
                                         CGdtExchange::GetInstance()->Patient(), tagDeviceSet{}, converted);
        const QString name = dialog.FindChildById<CVelmoraEditEx>(IDC_NEWPAT_NAME)->text();
        EXPECT_FALSE(name.isEmpty());
        EXPECT_EQ(name.toStdString(), converted.Patient.Name);
        EXPECT_EQ(dialog.FindChildById<QDateEdit>(IDC_NEWPAT_BIRTH)->date(), QDate(1978, 9, 23));
        Click(dialog, IDC_NEWPAT_STORE_OPEN);
    });
    EXPECT_EQ(code, platform::ui::IDOK);
    // The store adds no box, although there was no card to copy from.
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(fs::is_regular_file(gdt / "EKGPRAX1.GDT"));
    // The request is used up: it is gone once the answer has been written.
    EXPECT_FALSE(fs::exists(gdt / "PRAXEKG1.GDT"));
}

TEST_F(NewPatientDialogs, StoreOnlyOfARecordingAddedToAnExistingCaseUpdatesThatCase)
{
    ASSERT_TRUE(recorder_cards::BuildIniCard3(card));
    SDiagnosisInfo existing;
    existing.Patient.Name = "Zhao Liu";
    existing.PatientNo = "77";
    existing.Patient.Age = 50;
    // Lies years before the card's recording, so the two cannot be taken for the same one.
    existing.Record.BeginRecordTime = CVelmoraDateTime::StringToTime("2020-01-01 08:00:00");
    {
        CVelmoraDataBaseEx database;
        ASSERT_EQ(database.SaveDiagnosisInfo(existing), 0);
    }
    // Makes sure of the starting point, because the checks below expect exactly one case of this
    // name.
    ASSERT_EQ(StoredCases("Zhao Liu"), 1);
    CDlgNewPatient dialog;
    // Passed on after the save, so that it carries the case id that the stored row is compared
    // with at the end.
    dialog.SetAddToExistingCase(existing);
    const int code = RunModal(dialog, [&] {
        // The patient stays the existing case's; the recording is the card's.
        EXPECT_EQ(dialog.FindChildById<CVelmoraEditEx>(IDC_NEWPAT_NAME)->text(), QStringLiteral("Zhao Liu"));
        Click(dialog, IDC_NEWPAT_STORE);
    });
    ASSERT_EQ(code, platform::ui::IDOK);
    // Still one case: the recording went into the existing row and did not make a second one.
    EXPECT_EQ(StoredCases("Zhao Liu"), 1);
    CVelmoraDataBaseEx database;
    std::vector<SDiagnosisInfo> cases;
    long total = 0;
    database.GetDiagnosisInfo(cases, total, "Zhao Liu", "", 10, 0, FIELD_NONE, 1);
    ASSERT_EQ(cases.size(), 1u);
    // The same id shows that the row was updated and not replaced by a new case.
    EXPECT_EQ(std::u16string(cases[0].CaseId), std::u16string(existing.CaseId));
    EXPECT_FALSE(cases[0].Record.DataFilePath.empty());
    // The stored path must lead to a copied file and not merely be filled in.
    EXPECT_TRUE(fs::is_regular_file(cases[0].Record.DataFilePath));
    EXPECT_EQ(platform::IniGetString(card / kCardIniFile, "RecordInfo", "CopyFlag", ""), "1");
    // Here the card is marked as copied but not for a new start, unlike after the network save,
    // where both flags read 1.
    EXPECT_EQ(platform::IniGetString(card / kCardIniFile, "RecordInfo", "InitFlag", ""), "0");
}

}  // namespace
