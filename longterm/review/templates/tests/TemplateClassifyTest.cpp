// The classification strip of the template detail dialog as a real window offscreen: its cells,
// the current and reference classes, a drag that merges a class in the engine, its menu marks in
// the dialog's one store beside the tile view's, and its refusals on a view-only case.
#include <HolterTemplates/DlgTemplateClassify.h>

#include "EditRecorder.h"
#include "TilesFixture.h"

#include <HolterTemplates/TileWaveDlg.h>

#include <HolterPageParts/LorenzPlotContext.h>

#include <QDir>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace holter_templates;
using tilestest::MessageLog;

namespace {

// Drives the class strip by presses, releases and menu commands, and checks the three places where
// its actions arrive: the calls the engine recorded, the messages and class reports its owner
// received, and the shared mark store. MakeStrip writes the beats and connects engine, store and
// owner before the strip loads its classes and is shown. From then on the strip works on the
// fixture's own objects through pointers.
constexpr int kRate = 200;

// Stands in for the dialog in both its roles, as the parent window that logs messages and as the
// receiver of the current and reference class.
class Owner : public MessageLog, public IClassStripOwner {
public:
    void OnStripClasses(int current, int reference) override { reported.push_back({current, reference}); }
    std::vector<std::pair<int, int>> reported;
};

class TemplateClassify : public tilestest::TileCase {
protected:
    std::unique_ptr<CDlgTemplateClassify> MakeStrip(std::map<int, std::vector<int>> classes)
    {
        OpenCase(kRate, 30);
        std::vector<std::pair<int, int>> beats;
        for (const auto& [k, list] : classes)
            for (int r : list)
                beats.emplace_back(r, TEMPLATE_V);
        // The loop above goes class by class, so the beats of a lower class may lie later in time;
        // sorting puts them in time order for the store.
        std::sort(beats.begin(), beats.end());
        AddBeats(beats, kRate);
        // Moved only now, because the loop above still needed the map.
        engine.classes = std::move(classes);
        auto strip = std::make_unique<CDlgTemplateClassify>();
        strip->m_nTemplateType = TEMPLATE_V;
        strip->m_nWaveLead = strip->m_nCaptionLead = WAVE_I;
        strip->SetEngine(&engine);
        strip->SetMarkStore(&marks);
        strip->SetOwner(&owner, nullptr);
        strip->ReloadClasses();
        strip->Create(IDD_TEMPLATE_CLASSIFY, &owner);
        owner.resize(1300, 200);
        owner.show();
        // Room for 28 columns of 40 pixels after the first 50, plus the scroll bar. The cell
        // counts and the column width checked below follow from this size.
        strip->setGeometry(0, 0, 50 + 28 * 40 + strip->ScrollBar()->sizeHint().width(), 110);
        strip->show();
        return strip;
    }
    static void Drag(CDlgTemplateClassify& strip, int from, int to)
    {
        // The second argument of CellPoint picks the label band when true. Both ends lie outside
        // it here, so equal cells make a plain click on a class.
        strip.PressAt(strip.CellPoint(from, false));
        strip.ReleaseAt(strip.CellPoint(to, false));
    }

    // The strip is a local of each test and is destroyed before these members, which it points to.
    Owner owner;
    holtertest::CEditRecorder engine;
    CTileMarks marks;
};

TEST_F(TemplateClassify, CellsOfTheClassesAndEveryRowReachable)
{
    auto strip = MakeStrip({{0, {200, 400}}, {2, {600, 800}}, {30, {1000}}});
    // Class 30 does not fit into the 28 cells of one row, so there are two rows and 56 cells.
    // Waves exist just for the three classes that have beats.
    EXPECT_EQ(strip->TotalCells(), 56);
    EXPECT_EQ(strip->CurrentClass(), 0);
    EXPECT_EQ(strip->ReferenceClass(), 0);
    EXPECT_EQ(strip->ColumnWidth(), 40);
    EXPECT_EQ(strip->ClassWaves().size(), 3u);
    // Class 30 lies on the second row: the bar reaches it.
    EXPECT_EQ(strip->ScrollBar()->maximum(), 1);
    strip->ScrollTo(1);
    EXPECT_EQ(strip->FirstCell(), 28);
    strip->ScrollTo(0);
}

TEST_F(TemplateClassify, DragMergesInTheEngineAndClicksChooseClasses)
{
    auto strip = MakeStrip({{0, {200, 400}}, {2, {600, 800}}, {30, {1000}}});
    // A label-band click changes only the reference class.
    owner.messages.clear();
    // Class 3 has no beats and can still become the reference.
    strip->PressAt(strip->CellPoint(3, true));
    strip->ReleaseAt(strip->CellPoint(3, true));
    EXPECT_EQ(strip->ReferenceClass(), 3);
    EXPECT_EQ(strip->CurrentClass(), 0);
    EXPECT_EQ(owner.Count(WM_HOLTER_CLASS_BEATS), 0);
    EXPECT_EQ(GetLorenzPlotContext().ReferenceClass, 3);

    // A drop on itself does nothing in the engine.
    Drag(*strip, 2, 2);
    EXPECT_TRUE(engine.calls.empty());
    EXPECT_EQ(strip->CurrentClass(), 2);

    // Class 2 onto the empty cell 5: its beats move there in the engine, 5 becomes current.
    owner.messages.clear();
    Drag(*strip, 2, 5);
    EXPECT_EQ(engine.calls, std::vector<std::string>{"move type=1 2->5 600,800"});
    EXPECT_EQ(strip->CurrentClass(), 5);
    // The emptied class leaves the map altogether instead of staying with an empty list.
    EXPECT_EQ(strip->Classes().count(2), 0u);
    EXPECT_EQ(strip->Classes().at(5), (std::vector<int>{600, 800}));
    EXPECT_GE(owner.Count(WM_HOLTER_CLASS_BEATS), 1);
    EXPECT_EQ(owner.messages.back().lParam, 1);
    ASSERT_FALSE(owner.reported.empty());
    // The reference is still 3 from the label click; the drag changed the current class alone.
    EXPECT_EQ(owner.reported.back(), std::make_pair(5, 3));

    // Onto an existing class: the ascending union.
    Drag(*strip, 5, 0);
    EXPECT_EQ(strip->Classes().at(0), (std::vector<int>{200, 400, 600, 800}));

    // Saving the picture does not create the folder.
    QDir().mkpath(QString::fromUtf8(QUENTA_ARTEFACTS_DIR));
    EXPECT_TRUE(strip->grab().save((QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/DlgTemplateClassify.png"))));
}

TEST_F(TemplateClassify, MenuMarksJoinTheTileViewsMarksInOneStore)
{
    auto strip = MakeStrip({{0, {200, 400}}, {2, {600, 800}}});
    // Beat 1000 belongs to neither class, so a command that touched more than the chosen class
    // would show on it.
    marks.MarkDeleted({1000});  // a mark made in the tile view
    // The click makes class 2 current, and the commands below act on its beats 600 and 800.
    strip->PressAt(strip->CellPoint(2, false));
    strip->ReleaseAt(strip->CellPoint(2, false));
    owner.messages.clear();
    strip->OnCommand(35001);
    // One message for the whole command, not one for each beat.
    EXPECT_EQ(owner.Count(WM_HOLTER_EDIT_MARKS), 1);
    EXPECT_TRUE(marks.IsDeleted(1000));
    EXPECT_EQ(marks.RelabelOf(600), 0);
    EXPECT_EQ(marks.RelabelOf(800), 0);
    strip->OnCommand(39068);
    EXPECT_TRUE(marks.IsDeleted(600));
    // Marking a beat deleted drops its new label: RelabelOf goes from 0 to -1, so a beat does not
    // carry both marks.
    EXPECT_EQ(marks.RelabelOf(600), -1);
    strip->OnCommand(39069);
    EXPECT_FALSE(marks.IsDeleted(600));
    EXPECT_TRUE(marks.IsDeleted(1000));
}

TEST_F(TemplateClassify, ViewOnlyCaseMovesAndMarksNothing)
{
    auto strip = MakeStrip({{0, {200, 400}}, {2, {600, 800}}});
    // Set after the strip is built, so the strip has to ask for the client type when it acts and
    // not just at the start.
    CPatientManager::GetPatientInInstance()->SetClientType(0);
    Drag(*strip, 2, 5);
    EXPECT_TRUE(engine.calls.empty());
    EXPECT_EQ(strip->Classes().count(2), 1u);
    strip->OnCommand(35001);
    strip->OnCommand(39068);
    EXPECT_TRUE(marks.Empty());
    int shown = 0;
    // Counts the menus and answers 0, so no command is chosen and no real menu waits for input.
    const auto hook = platform::ui::SetMenuHook([&](const platform::ui::KitMenu&, const QPoint&) { return ++shown, 0; });
    strip->OnContextMenu(strip->CellPoint(strip->CurrentClass(), false));
    EXPECT_EQ(shown, 0);
    // The patient object is shared by the process. Putting the type back also shows that the same
    // click does open a menu on an editable case, so the count of 0 above came from the client
    // type.
    CPatientManager::GetPatientInInstance()->SetClientType(1);
    strip->OnContextMenu(strip->CellPoint(strip->CurrentClass(), false));
    EXPECT_EQ(shown, 1);
    platform::ui::SetMenuHook(hook);
}

}  // namespace
