// The notification hub: flags, delivery of the refresh request and the close order.
#include <HolterEngine/HolterUpdate.h>

#include "RacedFirstUse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A window that records what the hub asked of it, in one log shared by both windows.
class Window : public IHolterRefreshReceiver {
public:
    // Keeps just the pointer to the log, so the log must outlive the window. It is a fixture
    // member, while the windows are locals of the tests.
    Window(std::string name, std::vector<std::string>* log) : m_name(std::move(name)), m_log(log) {}
    void OnHolterRefresh() override { m_log->push_back(m_name + " 1197"); }
    void OnHolterClose() override { m_log->push_back(m_name + " close"); }

private:
    std::string m_name;
    std::vector<std::string>* m_log;
};

struct HubFixture : ::testing::Test {
    // Releases first, so that flags or windows left in the singleton by an earlier test cannot
    // reach this one.
    void SetUp() override
    {
        CHolterUpdate::ReleaseObject();
        hub = CHolterUpdate::GetInstance();
        ASSERT_NE(hub, nullptr);
    }
    void TearDown() override { CHolterUpdate::ReleaseObject(); }

    // Flags in enum order, so the position in the vector is the value of the window's enumerator.
    std::vector<int> WindowFlags() const
    {
        std::vector<int> flags;
        for (int w = 0; w < kHolterUpdateWnds; ++w)
            flags.push_back(hub->GetWndState(static_cast<EUpdateWnd>(w)));
        return flags;
    }
    std::vector<int> AnalysisFlags() const
    {
        std::vector<int> flags;
        for (int a = 0; a < kHolterAnalysisTypes; ++a)
            flags.push_back(hub->GetAnalysisState(static_cast<EAnalysisType>(a)));
        return flags;
    }
    // Also writes to ANALYSIS_NONE, which reads 0 whatever is stored.
    void SetAllAnalyses(int value)
    {
        for (int a = 0; a < kHolterAnalysisTypes; ++a)
            hub->SetAnalysisState(static_cast<EAnalysisType>(a), value);
    }

    CHolterUpdate* hub = nullptr;
    std::vector<std::string> log;
};

// Sized by the constant, so they follow a change in the number of windows. The analysis flags are
// written out with 13 entries in the tests and have to be edited by hand.
const std::vector<int> kAllWindows(kHolterUpdateWnds, 1);
const std::vector<int> kNoWindows(kHolterUpdateWnds, 0);

}  // namespace

TEST_F(HubFixture, FlagOperationsRaiseTheirFlags)
{
    EXPECT_EQ(WindowFlags(), kNoWindows);
    EXPECT_EQ(AnalysisFlags(), std::vector<int>(kHolterAnalysisTypes, 0));

    // With 1 as the second argument every analysis is raised, not just the one named.
    hub->OnTemplateChanged(ANALYSIS_QT, 1);
    EXPECT_EQ(WindowFlags(), kAllWindows);
    EXPECT_EQ(AnalysisFlags(), (std::vector<int>{0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}))
        << "ANALYSIS_NONE always reads 0";

    // Clears the window flags and analyses 1 to 5; those from 6 on still read 1.
    hub->InitNotify();
    EXPECT_EQ(WindowFlags(), kNoWindows);
    EXPECT_EQ(AnalysisFlags(), (std::vector<int>{0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1}));

    SetAllAnalyses(0);
    hub->SetAnalysisState(ANALYSIS_QT, 5);  // stored as given
    // With 0 and no analysis named, only positions 1 and 2 are raised. QT, at position 3, keeps
    // its 5, which shows that it was not touched.
    hub->OnTemplateChanged(ANALYSIS_NONE, 0);
    EXPECT_EQ(WindowFlags(), kAllWindows);
    EXPECT_EQ(AnalysisFlags(), (std::vector<int>{0, 1, 1, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    SetAllAnalyses(0);
    // Lowered first, so the check proves that the new begin time raises the window flags itself.
    // Of the analyses it raises 2 to 6.
    hub->SetWndState(WND_PLOT, 0);
    hub->OnBeginTimeChanged();
    EXPECT_EQ(WindowFlags(), kAllWindows);
    EXPECT_EQ(AnalysisFlags(), (std::vector<int>{0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0}));
}

TEST_F(HubFixture, RefreshGoesToThePanelWhenOneIsOpenElseToTheModuleWindow)
{
    Window module("module", &log), panel("panel", &log);
    hub->OnNotifyUpdate();
    hub->OnTemplateChanged(ANALYSIS_NONE, 1);
    EXPECT_TRUE(log.empty()) << "no window, and flag changes deliver nothing";

    // The requests made while no window was known are not kept: the module window receives only
    // the one that follows its registration.
    hub->SetModuleWnd(&module);
    hub->OnBeginTimeChanged();
    EXPECT_EQ(log, (std::vector<std::string>{"module 1197"}));

    log.clear();
    // The panel takes the place of the module window for refreshes; they do not both receive one.
    hub->SetAnalysisModuleWnd(&panel);
    hub->OnBeginTimeChanged();
    hub->OnNotifyUpdate();
    EXPECT_EQ(log, (std::vector<std::string>{"panel 1197", "panel 1197"}));

    log.clear();
    // A null pointer takes the panel out. The module window is still registered and receives the
    // refreshes again.
    hub->SetAnalysisModuleWnd(nullptr);
    hub->OnNotifyUpdate();
    EXPECT_EQ(log, (std::vector<std::string>{"module 1197"}));
}

TEST_F(HubFixture, CloseAsksThePanelFirstThenTheModuleWindow)
{
    Window module("module", &log), panel("panel", &log);
    hub->OnCloseSecondAndThirdWnd();
    EXPECT_TRUE(log.empty());

    hub->SetModuleWnd(&module);
    hub->SetAnalysisModuleWnd(&panel);
    // Unlike a refresh, a close goes to both windows, and the shared log proves the order.
    hub->OnCloseSecondAndThirdWnd();
    EXPECT_EQ(log, (std::vector<std::string>{"panel close", "module close"}));

    log.clear();
    hub->SetAnalysisModuleWnd(nullptr);
    hub->OnCloseSecondAndThirdWnd();
    EXPECT_EQ(log, (std::vector<std::string>{"module close"}));
}

TEST_F(HubFixture, HubComesBackAfterARelease)
{
    Window module("module", &log);
    hub->SetModuleWnd(&module);
    hub->OnTemplateChanged(ANALYSIS_NONE, 1);
    CHolterUpdate::ReleaseObject();
    // This static member has to survive the release of the hub; the test stops here if it is gone.
    ASSERT_NE(CHolterUpdate::m_pCriticalSec, nullptr);

    hub = CHolterUpdate::GetInstance();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(WindowFlags(), kNoWindows);
    // The registration went with the old hub, so a window has to register again after a release.
    hub->OnNotifyUpdate();
    EXPECT_TRUE(log.empty()) << "a new hub knows no windows";
}

TEST_F(HubFixture, FirstUseRacedFromEightThreadsCreatesOneHub)
{
    // Works through the two static functions alone. The fixture's hub pointer must not be used
    // after this call, as the object it points to may have been released.
    ExpectOneObjectFromRacedFirstUse(&CHolterUpdate::GetInstance, &CHolterUpdate::ReleaseObject);
}
