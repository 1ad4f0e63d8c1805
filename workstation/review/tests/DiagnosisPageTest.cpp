// The diagnosis page on its layout, with a case of PTB s0010_re: menus and the panel, the text
// message, single-lead mode, paging, the data menu, the tool menu and the automatic diagnosis.
#include <WorkstationReview/AnalysisDiagnosis.h>
#include <WorkstationReview/DlgDrawWava.h>
#include <WorkstationReview/EcgWavePanel.h>
#include <WorkstationMeasure/CalipersDlg.h>

#include <WorkstationConfig/SystemSet.h>
#include <platform/Text.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/Layout.h>
#include <platform/ui/Menu.h>
#include <platform/ui/MessageBox.h>

#include "ReviewTestSupport.h"
#include "S0010Record.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <optional>

using namespace workstation;
namespace fs = std::filesystem;

namespace {

// The main window as far as the page needs it: hosts the page layout and passes the page its
// three window messages.
class PageHost : public platform::ui::HostWindow {
public:
    PageHost() : platform::ui::HostWindow(QStringLiteral("LAYOUT:page_diagnose")) {}
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override
    {
        // Returns false without a page, which leaves the message unhandled. The page is only
        // pointed to, not owned.
        return page != nullptr && page->ProcessWindowMessage(message, wParam, lParam, result);
    }
    CAnalysisDiagnosis* page = nullptr;
};

// Message boxes and menus answered by the test; what they showed is kept.
struct KitAnswers {
    std::vector<platform::ui::MessageBoxRequest> boxes;
    std::vector<std::vector<platform::ui::MenuItem>> menus;
    // The answer given to each box. A test sets it before the click, because the hook reads it at
    // the moment a box is shown.
    int answer = platform::ui::IDOK;
    // The menu id the hook returns as chosen; 0 means the menu was closed without a choice.
    int choice = 0;
    KitAnswers()
    {
        platform::ui::SetMessageBoxHook([this](const platform::ui::MessageBoxRequest& r) {
            boxes.push_back(r);
            // A yes/no box cannot return IDOK, so the default answer becomes IDYES there. IDNO
            // passes unchanged to both kinds: with IDNO a plain OK box also returns IDNO.
            return (r.type & 0xF) == platform::ui::MB_YESNO && answer == platform::ui::IDOK ? platform::ui::IDYES : answer;
        });
        platform::ui::SetMenuHook([this](const platform::ui::KitMenu& menu, const QPoint&) {
            // The items are copied as the menu is shown, before the choice takes effect, so the
            // marks kept here are those from before the choice.
            menus.push_back(menu.Items());
            return choice;
        });
    }
    // Both hooks point at this object and are removed with it. They are cleared, not restored, so
    // only one object may be alive at a time.
    ~KitAnswers()
    {
        platform::ui::SetMessageBoxHook({});
        platform::ui::SetMenuHook({});
    }
    std::vector<QString> Texts() const
    {
        std::vector<QString> texts;
        for (const auto& b : boxes) texts.push_back(b.text);
        return texts;
    }
};

// Depth-first search: an item is compared before its submenu is entered. The result points into
// the given list and holds only while that list is unchanged; nullptr means the id is nowhere in
// it.
const platform::ui::MenuItem* FindItem(const std::vector<platform::ui::MenuItem>& items, int id)
{
    for (const auto& item : items) {
        if (item.id == id) return &item;
        if (const auto* child = FindItem(item.children, id)) return child;
    }
    return nullptr;
}

// Each test gets a fresh host, page and case file, while the drawing window and the settings are
// shared by the whole process.
class DiagnosisPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before Create, so that messages arriving during creation already reach the page.
        host.page = &page;
        ASSERT_TRUE(host.Create());
        host.resize(1280, 800);
        host.AddEventHandler(&page);
        // Needs the created layout, since the page looks up its windows in it. Opening the case
        // comes last because it uses the bound windows.
        page.BindPageWindows(&host);
        ASSERT_NE(page.PageWindow(), nullptr);
        // Writes the case into the temporary folder; an empty path means it could not be written.
        file = WriteS0010(fs::path(folder.path().toStdString()));
        ASSERT_FALSE(file.empty()) << "record library beside the test";
        CDlgDrawWava::Instance().resize(900, 560);
        page.OpenCaseWave(file);
        ASSERT_NE(page.Panel(), nullptr);
    }
    // The page is declared after the host and so destroyed before it. Its handler must leave the
    // host's list while the page still exists.
    void TearDown() override { host.RemoveEventHandler(&page); }

    template <class T = QWidget>
    T* Child(const char* name) const
    {
        return host.FindChildByName<T>(QLatin1String(name));
    }
    // Sends the command event to the named control. A wrong name is recorded as a failure and
    // gives false instead of dereferencing null; EXPECT is used because ASSERT cannot return from
    // a function with a value.
    bool Click(const char* name)
    {
        QWidget* sender = Child(name);
        EXPECT_NE(sender, nullptr) << name;
        return sender != nullptr && platform::ui::FireEvent(sender, platform::ui::EventId::Command);
    }
    // Reads the edit without a null check, so the name must exist in the layout.
    QString Text(const char* edit) const { return Child<QPlainTextEdit>(edit)->toPlainText(); }

    QTemporaryDir folder;
    ReviewWindowHandler windows;  // the wave host sits in the page's "mfcwnd"
    PageHost host;
    CAnalysisDiagnosis page;
    fs::path file;
};

// No action of its own: the values must be there from OpenCaseWave in SetUp, and the shared
// drawing window must show this page's panel.
TEST_F(DiagnosisPage, FieldsComeFromTheCase)
{
    EXPECT_EQ(Child<QLineEdit>("edit_name")->text(), "Wei Zhang");
    EXPECT_EQ(Child<QLineEdit>("edit_age")->text(), "36");
    EXPECT_EQ(Child<QLineEdit>("edit_type")->text(), "住院");
    EXPECT_EQ(Child<QLineEdit>("edit_HR")->text(), "82");
    EXPECT_EQ(Child<QLineEdit>("edit_RandS")->text(), "1.75");
    EXPECT_EQ(CDlgDrawWava::Instance().Panel(), page.Panel());
}

TEST_F(DiagnosisPage, MenuChoicesSetThePanel)
{
    CEcgWavePanel& panel = *page.Panel();
    struct Case {
        const char* button;
        int choice;
        std::function<void()> check;
    };
    // The ids are chosen through the menu hook. Grid item 502 comes before 500, so the grid is
    // known to be on when 500 has to turn it off.
    const Case cases[] = {
        {"Tool_Btn_WavaSpeed", 458, [&] { EXPECT_EQ(panel.Speed, 50.0f); EXPECT_EQ(panel.ScrollPosition(), 0); }},
        {"Tool_Btn_WavaGain", 462, [&] { EXPECT_EQ(panel.Gain, 10.0f); }},
        {"Tool_Btn_WavaGrid", 502, [&] { EXPECT_EQ(panel.GridOn, 1); EXPECT_EQ(panel.GridStyle, 1); }},
        {"Tool_Btn_WavaGrid", 500, [&] { EXPECT_EQ(panel.GridOn, 0); }},
        {"Tool_Btn_WavaView", 468, [&] { EXPECT_EQ(panel.LayoutCode, 3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        KitAnswers kit;
        // Moves the view away from the start, so the speed row can show that a new speed scrolls
        // back to 0.
        panel.ScrollBar()->setValue(500);
        kit.choice = c.choice;
        ASSERT_TRUE(Click(c.button));
        ASSERT_EQ(kit.menus.size(), 1u);
        c.check();
        // Shown again, the menu marks the last choice.
        kit.choice = 0;
        Click(c.button);
        const auto* marked = FindItem(kit.menus.back(), c.choice);
        ASSERT_NE(marked, nullptr);
        EXPECT_TRUE(marked->checked);
    }
    // 15- and 18-lead layouts; the items without a layout only store their id.
    struct Layout {
        int id, code;
    };
    // The order matters: 490 sets 68, then 493 sets 67, and the following 487 and 497 must leave
    // that 67 as it is.
    for (const Layout l : {Layout{480, 16}, Layout{486, 23}, Layout{490, 68}, Layout{493, 67}, Layout{487, 67},
                           Layout{497, 67}}) {
        page.OnMenuCommand(l.id);
        EXPECT_EQ(panel.LayoutCode, l.code) << l.id;
    }
    // The two ids without a layout are remembered all the same, in separate slots.
    EXPECT_EQ(page.MenuIds[8], 487);
    EXPECT_EQ(page.MenuIds[9], 497);
}

TEST_F(DiagnosisPage, TheLeadSetChoosesTheViewAndPrintMenus)
{
    struct Case {
        int leadSet;
        const char* viewFirst;  // nullptr: no menu
        int printId;
    };
    // Lead sets 1 and 2 share one pair of menus. For 3 and 7 neither button opens a menu.
    for (const Case c : {Case{0, "6×2 同步", 425}, Case{1, "3×5+1", 435}, Case{2, "3×5+1", 435},
                         Case{4, "6×3+1", 445}, Case{3, nullptr, 0}, Case{7, nullptr, 0}}) {
        SCOPED_TRACE(c.leadSet);
        KitAnswers kit;
        // Changes the loaded record directly; the page reads the lead set when the button is
        // clicked, so the case need not be opened again.
        page.CaseRecord().Wave.LeadSet = uint16_t(c.leadSet);
        Click("Tool_Btn_WavaView");
        Click("Tool_Btn_PrintEcg");
        if (c.viewFirst == nullptr) {
            EXPECT_TRUE(kit.menus.empty());
            continue;
        }
        // The view menu was clicked first and is therefore entry 0, the print menu entry 1.
        ASSERT_EQ(kit.menus.size(), 2u);
        EXPECT_EQ(kit.menus[0].front().text, QString::fromUtf8(c.viewFirst));
        EXPECT_NE(FindItem(kit.menus[1], c.printId), nullptr);
    }
}

TEST_F(DiagnosisPage, TextMessagesJoinReplaceAndClear)
{
    auto* feature = Child<QPlainTextEdit>("edit_text_feature");
    auto* result = Child<QPlainTextEdit>("edit_text_result");
    struct Case {
        const char* what;
        const char16_t* feature;
        const char16_t* conclusion;
        const char* featureAfter;
        const char* resultAfter;
    };
    // A null pointer and an empty text differ: an empty conclusion clears the result while the
    // feature is still appended, whereas a null conclusion makes the feature replace the selection
    // in the result edit.
    const Case cases[] = {
        {"both: appended after a line break", u"A", u"B", "X\nA", "Y\nB"},
        {"an empty conclusion clears the result", u"A", u"", "X\nA", ""},
        {"both null clear both", nullptr, nullptr, "", ""},
        {"a feature alone replaces the selection", u"F", nullptr, "X", "F"},
        {"a conclusion alone does nothing", nullptr, u"B", "X", "Y"},
        {"line breaks at the ends are trimmed", u"A\r\n", u"B\n", "X\nA", "Y\nB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        feature->setPlainText("X");
        result->setPlainText("Y");
        // Selecting "Y" matters for the row with a feature alone: "F" takes the place of the
        // selected "Y" in the result, and the feature edit keeps its "X".
        result->selectAll();
        // The two texts travel as addresses in the message parameters. The send returns after the
        // page has handled them, so the edits can be read at once.
        EXPECT_EQ(platform::ui::SendWindowMessage(&host, kMsgDiagnosisText, reinterpret_cast<uintptr_t>(c.feature),
                                                  reinterpret_cast<intptr_t>(c.conclusion)),
                  0);
        EXPECT_EQ(feature->toPlainText(), c.featureAfter);
        EXPECT_EQ(result->toPlainText(), c.resultAfter);
    }
    // Into empty edits nothing leads the text.
    feature->clear();
    result->clear();
    page.SetFeatureAndResultText(u"A", u"B");
    EXPECT_EQ(feature->toPlainText(), "A");
    EXPECT_EQ(result->toPlainText(), "B");
    Click("btn_clear");
    EXPECT_TRUE(feature->toPlainText().isEmpty());
    EXPECT_TRUE(result->toPlainText().isEmpty());
}

TEST_F(DiagnosisPage, SingleLeadModeStaysWithinTheLeads)
{
    auto* mode = Child<QAbstractButton>("btn_change_leadmodel");
    // Child widgets count as visible only when their window is shown, so the visibility checks
    // need a shown host.
    host.show();
    EXPECT_FALSE(Child("btn_pre_lead")->isVisible());
    Click("btn_change_leadmodel");
    EXPECT_EQ(mode->text(), "切换到视图模式");
    EXPECT_EQ(mode->toolTip(), "当前模式:单导模式");
    EXPECT_TRUE(Child("btn_pre_lead")->isVisible());
    EXPECT_TRUE(Child("btn_next_lead")->isVisible());
    EXPECT_EQ(page.Panel()->DisplayMode, kWaveModeSingle);
    // The index is already 0 here, and a further step back must leave it there.
    Click("btn_pre_lead");
    EXPECT_EQ(page.SingleLeadIndex(), 0);
    // 15 steps are more than the 12 leads allow, so the index must stop at 11, both in the page
    // and in the panel.
    for (int i = 0; i < 15; ++i) Click("btn_next_lead");
    EXPECT_EQ(page.SingleLeadIndex(), 11);
    EXPECT_EQ(page.Panel()->SingleLead, 11);
    Click("btn_change_leadmodel");
    EXPECT_EQ(mode->text(), "切换到单导模式");
    EXPECT_EQ(mode->toolTip(), "当前模式:视图模式");
    EXPECT_FALSE(Child("btn_next_lead")->isVisible());
    EXPECT_EQ(page.Panel()->DisplayMode, kWaveModeLayout);
    host.hide();
}

TEST_F(DiagnosisPage, TenSecondPagingStopsAtBothEnds)
{
    struct Case {
        int window, position, limit, code, back, forward;
    };
    // Code 0: e = |w + p|; others: e = w + p - limit.
    for (const Case c : {Case{2500, 1000, 7500, 0, 0, 7500}, Case{2500, 12000, 40000, 0, 7500, 17500},
                         Case{2500, 0, 7500, 3, 0, 7500}, Case{2500, 30000, 40000, 3, 20000, 40000}}) {
        EXPECT_EQ(PageBackTenSeconds(c.window, c.position, c.limit, c.code), c.back) << c.position;
        EXPECT_EQ(PageForwardTenSeconds(c.window, c.position, c.limit, c.code), c.forward) << c.position;
    }
    QScrollBar* bar = page.Panel()->ScrollBar();
    ASSERT_NE(bar, nullptr);
    // With an empty range both ends would be the same position and the clicks below would prove
    // nothing.
    ASSERT_GT(bar->maximum(), 0);
    // More clicks than the range needs, so the last ones also show that the bar stays at its end.
    for (int i = 0; i < 4; ++i) Click("btn_next_ten_sec");
    EXPECT_EQ(bar->value(), bar->maximum());
    for (int i = 0; i < 4; ++i) Click("btn_pre_ten_sec");
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(DiagnosisPage, AFifthCheckedMapUnchecksTheLowest)
{
    // Only the first six entries get a name and position; the others stay out of the menu, which
    // the lookup of index 6 confirms below.
    for (int i = 0; i < 6; ++i) {
        page.DataMenu[size_t(i)].TabIndex = i;
        page.DataMenu[size_t(i)].MenuPosition = i;
        page.DataMenu[size_t(i)].Name = u"图谱" + platform::Utf8ToUtf16(std::to_string(i + 1));
    }
    KitAnswers kit;
    // Choices 0 to 4 check five maps in turn. At most four may stay checked, so the fifth choice
    // drops entry 0, the lowest, and entries 1 to 4 remain.
    for (int i = 0; i < 5; ++i) {
        kit.choice = kFirstDataMenuId + i;
        Click("Tool_Btn_Data");
    }
    std::vector<int> checked;
    for (int i = 0; i < kDataMenuEntries; ++i) checked.push_back(page.DataMenu[size_t(i)].Checked);
    EXPECT_EQ(checked, (std::vector<int>{0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // The menu showed the six maps with their marks (the last one before the fifth choice).
    ASSERT_EQ(kit.menus.size(), 5u);
    // Index 3 carries the fourth name, because the names count from 1.
    const auto* item = FindItem(kit.menus.back(), kFirstDataMenuId + 3);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->checked);
    EXPECT_EQ(item->text, "图谱4");
    EXPECT_EQ(FindItem(kit.menus.back(), kFirstDataMenuId + 6), nullptr);
    // Choosing a checked map unchecks it.
    page.OnMenuCommand(kFirstDataMenuId + 2);
    EXPECT_EQ(page.DataMenu[2].Checked, 0);
}

TEST_F(DiagnosisPage, ToolMenuAsksBeforeItsNotices)
{
    struct Case {
        uint32_t state;
        int item;
        int answer;
        std::vector<QString> shown;
    };
    // The state decides which question an item asks: item 0 cancels at 0x800 but completes at
    // 0x1000, item 1 likewise at 0x40 and 0x20. With IDNO, the 0x800 row still reaches its second
    // box, while the 0x40 row ends at its first.
    const Case cases[] = {
        {0x800, 0, platform::ui::IDOK, {"当前病历为待协诊状态，是否取消协诊？", "确认取消协诊?", "调用取消协诊接口"}},
        {0x800, 0, platform::ui::IDNO, {"当前病历为待协诊状态，是否取消协诊？", "确认取消协诊?"}},
        {0x1000, 0, platform::ui::IDOK, {"确认诊断结果，完成协诊？", "将病历的状态设置为已诊断"}},
        {0x40, 1, platform::ui::IDNO, {"当前病历为待会诊状态，是否取消会诊？"}},
        {0x40, 1, platform::ui::IDOK, {"当前病历为待会诊状态，是否取消会诊？", "确认取消会诊?", "调用取消会诊接口"}},
        {0x20, 1, platform::ui::IDOK, {"确认诊断结果，完成会诊？", "将病历的状态设置为已会诊"}},
        {0, 2, platform::ui::IDNO, {"是否退回诊断"}},
        {0, 2, platform::ui::IDOK, {"是否退回诊断", "调用退回诊断接口"}},
        {0, 5, platform::ui::IDOK, {"将当前病历加入收藏夹，在病历收藏模块中可查看。"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.front().toStdString());
        KitAnswers kit;
        kit.answer = c.answer;
        page.CaseRecord().Check.State = c.state;
        // The items are numbered from id 410, so item 5 is 415.
        kit.choice = 410 + c.item;
        Click("Tool_Btn_Tool");
        EXPECT_EQ(kit.Texts(), c.shown);
        // The chosen id is remembered even when the question was answered with no.
        EXPECT_EQ(page.MenuIds[1], 410 + c.item);
    }
    KitAnswers kit;
    // 416 lies outside the table above and is sent without a menu; it shows a single box.
    page.OnMenuCommand(416);
    ASSERT_EQ(kit.boxes.size(), 1u);
    EXPECT_EQ(kit.boxes[0].caption, "工具");
    // Verify: after the question the audit asks the server for the examination; with no server
    // answer nothing is audited and the user is told so.
    kit.boxes.clear();
    Click("Tool_Btn_Verify");
    EXPECT_EQ(kit.Texts(), (std::vector<QString>{"是否确认审核结果", "无法从服务器读取检查，未审核"}));
}

TEST_F(DiagnosisPage, AutomaticDiagnosisFillsBothEditsFromTheStatements)
{
    // Set before the click, because the statements are worded in the configured language and an
    // English phrase is looked for below.
    CSystemSet::GetInstance().Language = kLangEnglish;
    // Old text in both edits shows that the automatic diagnosis replaces the content and does not
    // append to it.
    Child<QPlainTextEdit>("edit_text_feature")->setPlainText("old");
    Child<QPlainTextEdit>("edit_text_result")->setPlainText("old");
    Click("AutoDiagnosis");
    std::u16string feature, conclusion;
    page.Panel()->GetStatementTexts(1, feature, conclusion);
    // Without this check two empty texts would compare equal and prove nothing.
    ASSERT_FALSE(conclusion.empty());
    QString shown = QString::fromStdU16String(conclusion);
    // The edit gives its line breaks back as single line feeds, so the carriage returns are taken
    // out of the expected text.
    shown.remove(QLatin1Char('\r'));
    EXPECT_EQ(Text("edit_text_result"), shown);
    EXPECT_TRUE(Text("edit_text_result").contains("Right bundle branch block")) << Text("edit_text_result").toStdString();
    EXPECT_EQ(Text("edit_text_feature"), QString::fromStdU16String(feature));
}

TEST_F(DiagnosisPage, MeasureOpensTheCalipersOnTheCase)
{
    // The calipers run modally: the check runs inside their loop and closes them.
    bool seen = false;
    // Scheduled before the click, since the click does not return while the calipers are open. The
    // captured locals stay valid because the test waits inside that click.
    QTimer::singleShot(50, [&] {
        CCalipersDlg* calipers = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* c = qobject_cast<CCalipersDlg*>(w); c != nullptr && c->isVisible()) calipers = c;
        // Leaves seen at false, so the last check of the test reports calipers that did not
        // appear.
        if (calipers == nullptr) return;
        seen = true;
        const SCaliperShared& shared = CaliperShared();
        EXPECT_EQ(shared.Speed, 12.5f);
        EXPECT_EQ(shared.Gain, 5.0f);
        EXPECT_EQ(shared.SamplingRate, 1000);
        EXPECT_EQ(shared.SamplesPerLead, 10000);
        EXPECT_NE(shared.Result, nullptr);
        EXPECT_EQ(shared.Owner, host.window());
        EXPECT_EQ(calipers->parentWidget(), &CDlgDrawWava::Instance());
        // Ends the modal loop, which lets the click below return.
        calipers->CloseTool();
    });
    // Should the calipers not appear, their loop still ends.
    QTimer::singleShot(5000, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* c = qobject_cast<CCalipersDlg*>(w)) c->EndDialog(-1);
    });
    EXPECT_TRUE(Click("Tool_Btn_Measure"));
    EXPECT_TRUE(seen);
}

TEST_F(DiagnosisPage, KeepsAPictureOfThePage)
{
    page.SetFeatureAndResultText(u"窦性心律", u"完全性右束支传导阻滞");
    host.show();
    // Lets pending layout and paint events run, so that the picture shows the finished page.
    QApplication::processEvents();
    // Saving a picture does not create missing folders, so the folder is made first. Only the
    // success of saving is checked, not the picture's content.
    QDir().mkpath(QUENTA_ARTEFACTS_DIR);
    const QImage picture = host.grab().toImage();
    EXPECT_TRUE(picture.save(QString(QUENTA_ARTEFACTS_DIR) + "/page_diagnose.png"));
    host.hide();
}

}  // namespace
