// The template detail dialog on the review kit's day-long case (MIT-BIH 100 and 208 in turn)
// analysed whole by the analysis manager: the V template taken apart in the real engine (a
// sub-class moved in the strip, three beats marked for deletion and two for N in the tiles,
// committed by 19014) changes the beat map and the temporary beat file, and the changes survive a
// save and a reopen; the same steps on a case opened for viewing only change nothing.
#include <HolterTemplates/DemixWaveDlg.h>
#include <HolterTemplates/DlgTemplateClassify.h>
#include <HolterTemplates/TileWaveDlg.h>

#include <HolterReviewKit.h>

#include <HolterBase/Kinds.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterWidgets/VelmoraBTN.h>

#include <QDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>

using namespace holter_templates;

namespace {

struct SSteps {
    int source = -1;
    int target = -1;
    std::vector<int> deleted;
    std::vector<int> relabelled;
};

// Opens the V template, moves a sub-class onto the first empty cell, marks the first three
// tiles of that class for deletion and the next two for N, and commits with 19014.
SSteps TakeTheTemplateApart(bool grab)
{
    SSteps steps;
    CDemixWaveDlg dialog;
    dialog.m_nTemplateType = TEMPLATE_V;
    dialog.m_nLead = WAVE_I;
    QTimer::singleShot(0, &dialog, [&] {
        CDlgTemplateClassify& strip = *dialog.Strip();
        const auto& classes = strip.Classes();
        ASSERT_FALSE(classes.empty());
        steps.source = classes.rbegin()->first;
        for (int cell = 0; cell < kClassColumns; ++cell)
            if (classes.count(cell) == 0) {
                steps.target = cell;
                break;
            }
        ASSERT_GE(steps.target, 0);
        strip.PressAt(strip.CellPoint(steps.source, false));
        strip.ReleaseAt(strip.CellPoint(steps.target, false));
        CTileWaveDlg& tiles = *dialog.TileView();
        if (tiles.BeatList().size() < 5) {  // a small class: the main class has beats enough
            strip.PressAt(strip.CellPoint(0, false));
            strip.ReleaseAt(strip.CellPoint(0, false));
        }
        EXPECT_GE(tiles.BeatList().size(), 5u);
        tiles.PressAt(tiles.TileRect(0).center(), false);
        tiles.ReleaseAt(tiles.TileRect(2).center());
        steps.deleted = tiles.SelectedBeats();
        tiles.OnCommand(ID_TILE_MARK_DELETE);
        tiles.PressAt(tiles.TileRect(3).center(), false);
        tiles.ReleaseAt(tiles.TileRect(4).center());
        steps.relabelled = tiles.SelectedBeats();
        tiles.OnCommand(35001);
        if (grab) {
            reviewkit::GrabToPng(&dialog, "template-detail-dialog-208");
            QDir().mkpath(QString::fromUtf8(QUENTA_ARTEFACTS_DIR));
            dialog.grab().save((QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/DemixWaveDlg_real_case.png")));
        }
        dialog.Button(IDC_DEMIX_APPLY_CLOSE)->click();
    });
    dialog.DoModal();
    return steps;
}

int TypeOf(int r)
{
    const tagDecResult* beat = CHolterDataGetSingleton::GetInstance()->GetDecResult(r);
    return beat != nullptr ? beat->TemplateType : -1;
}

int TempFileCount()
{
    std::string path = CPatientManager::GetPatientInInstance()->GetDataFilePath();
    path = path.substr(0, path.rfind('.') + 1) + "QRS";
    std::ifstream in(path, std::ios::binary);
    unsigned char count[4] = {};
    if (!in.read(reinterpret_cast<char*>(count), 4))
        return -1;
    return count[0] | count[1] << 8 | count[2] << 16 | count[3] << 24;
}

void ExpectEdited(const SSteps& steps)
{
    for (int r : steps.deleted)
        EXPECT_EQ(TypeOf(r), -1) << r;
    for (int r : steps.relabelled)
        EXPECT_EQ(TypeOf(r), TEMPLATE_N) << r;
}

TEST(DemixRealCase, TakingTheVTemplateApartReachesTheEngineAndSurvivesASave)
{
    reviewkit::UseScreenDpi96();
    reviewkit::ReviewCase kase;
    ASSERT_TRUE(kase.OpenAnalysed());
    CHolterDataGetSingleton* data = CHolterDataGetSingleton::GetInstance();
    CHolterMapData<tagDecResult>* beats = CHolterDataManager::GetInstance()->GetQrsRst();
    std::map<int, std::vector<int>> before;
    data->GetClassifyTemplate(before, TEMPLATE_V);
    ASSERT_FALSE(before.empty());
    const int count = beats->GetSize();

    // Opened for viewing only: the same steps change nothing.
    CPatientManager::GetPatientInInstance()->SetClientType(0);
    const SSteps viewOnly = TakeTheTemplateApart(false);
    CPatientManager::GetPatientInInstance()->SetClientType(1);
    std::map<int, std::vector<int>> after;
    data->GetClassifyTemplate(after, TEMPLATE_V);
    EXPECT_EQ(after, before);
    EXPECT_EQ(beats->GetSize(), count);
    for (int r : viewOnly.relabelled)
        EXPECT_EQ(TypeOf(r), TEMPLATE_V) << r;

    const SSteps steps = TakeTheTemplateApart(true);
    ASSERT_EQ(steps.deleted.size(), 3u);
    ASSERT_EQ(steps.relabelled.size(), 2u);
    data->GetClassifyTemplate(after, TEMPLATE_V);
    EXPECT_EQ(after.count(steps.source), 0u);
    EXPECT_EQ(after.count(steps.target), 1u);
    ExpectEdited(steps);
    EXPECT_EQ(beats->GetSize(), count - 3);
    EXPECT_EQ(TempFileCount(), count - 3);

    ASSERT_TRUE(kase.SaveAndReopen());
    ExpectEdited(steps);
    EXPECT_EQ(CHolterDataManager::GetInstance()->GetQrsRst()->GetSize(), count - 3);
}

}  // namespace
