// The lead-placement picture as a real offscreen window: what it shows at opening, the buttons
// and combo boxes, the fitting of the picture; a PNG of it is kept under build/artefacts/.
#include <HolterRecorderUi/LeadFigure.h>

#include <HolterWidgets/VelmoraBTN.h>

#include <LongTermTestLanguage.h>

#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Opens a real lead-placement window for each window test and compares what it holds with fixed
// ids. The fixture builds a fresh, parentless figure per test; a test hands its checks to RunOpen,
// which queues them, blocks in the modal loop and lets them run there against the visible window.
// Clicks and combo signals go in as from a user, and the answers are read back as type, text ids,
// bitmap id and list lines. The last test needs no window: it calls the fitting function directly.
// The Chinese texts compared rest on the language being chosen before the first figure is built.
std::vector<unsigned> Range(unsigned first, unsigned last)
{
    std::vector<unsigned> ids;
    for (unsigned id = first; id <= last; ++id)
        ids.push_back(id);
    return ids;
}

class LeadFigure : public testing::Test {
protected:
    // Runs once, before the first figure is built, so that the windows take their texts from this
    // language.
    static void SetUpTestSuite()
    {
        // The picture's texts from the shipped Chinese language file, as on a new install.
        ASSERT_TRUE(holtertest::UseShippedLanguage());
    }
    void SetUp() override { figure_ = std::make_unique<CLeadFigure>(nullptr); }
    // Opens the picture modally, runs the checks in it and closes it.
    void RunOpen(const std::function<void()>& checks)
    {
        // The zero timer fires once an event loop runs, which is inside DoModal below. The
        // references it captures stay valid because this function blocks until the dialog has
        // ended.
        QTimer::singleShot(0, figure_.get(), [&] {
            // Clicks and the grabbed picture need a window that is really on screen, so the checks
            // wait for its exposure.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(figure_.get()));
            // A failed ASSERT inside the checks leaves only their own lambda; the line after this
            // one still closes the window.
            checks();
            figure_->EndDialog(2);
        });
        // If the checks get stuck while events still run, the guard ends the dialog after 30
        // seconds with -1. The comparison with 2 then fails and the run goes on instead of
        // hanging.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, figure_.get(), [&] { figure_->EndDialog(-1); });
        guard.start(30000);
        EXPECT_EQ(figure_->DoModal(), 2);
    }
    QComboBox* Combo(int id) const { return figure_->FindChildById<QComboBox>(id); }
    QStringList ListTexts() const
    {
        QStringList texts;
        // Without the list widget the loop does not run and the result is empty, so a caller's
        // size check reports it rather than a crash.
        auto* list = figure_->FindChildById<QListWidget>(IDC_LEAD_FIGURE_LIST);
        for (int i = 0; list && i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }
    std::unique_ptr<CLeadFigure> figure_;
};

TEST_F(LeadFigure, OpensOnTheTwelveLeadPlacement)
{
    RunOpen([&] {
        EXPECT_EQ(figure_->CurrentType(), 4);
        // Range includes both ends: 233 to 242 gives ten ids, matching the ten list lines asserted
        // below.
        EXPECT_EQ(figure_->ListTextIds(), Range(233, 242));
        EXPECT_EQ(figure_->BitmapId(), 293u);
        EXPECT_FALSE(figure_->Picture().isNull());
        // Has to be an ASSERT: front() on an empty list is undefined, so the checks must stop here
        // if the lines are not there.
        ASSERT_EQ(ListTexts().size(), 10);
        EXPECT_EQ(ListTexts().front(), QStringLiteral("R（红）：右锁骨下"));  // text 233
        // The three boxes act as one choice: the opening placement is entry 1 of the first box,
        // and -1 means nothing is chosen in the other two.
        EXPECT_EQ(Combo(IDC_LEAD_FIGURE_COMBO1)->currentIndex(), 1);
        EXPECT_EQ(Combo(IDC_LEAD_FIGURE_COMBO2)->currentIndex(), -1);
        EXPECT_EQ(Combo(IDC_LEAD_FIGURE_COMBO3)->currentIndex(), -1);
        EXPECT_EQ(Combo(IDC_LEAD_FIGURE_COMBO2)->itemText(1), QStringLiteral("IEC 颜色"));  // text 307

        // Saving fails when the folder does not exist, so it is created first; mkpath also makes
        // the parents and succeeds if they are there already.
        QDir().mkpath(QString::fromUtf8(QUENTA_ARTEFACTS_DIR));
        EXPECT_TRUE(figure_->grab().save((QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/LeadFigure.png"))));
    });
}

TEST_F(LeadFigure, TheCurrentTypesButtonChangesNothing)
{
    RunOpen([&] {
        // Type 4 is current at opening, but with texts 233 to 242 and bitmap 293. Coming from
        // another type, the same button gives 222 to 231 and bitmap 292, as the next test shows,
        // so a click that reloaded the type would be noticed here.
        QTest::mouseClick(figure_->FindChildById<CVelmoraBTN>(IDC_LEAD_FIGURE_BTN_TYPE4), Qt::LeftButton);
        EXPECT_EQ(figure_->CurrentType(), 4);
        EXPECT_EQ(figure_->ListTextIds(), Range(233, 242));
        EXPECT_EQ(figure_->BitmapId(), 293u);
    });
}

TEST_F(LeadFigure, ButtonsSwitchThePlacement)
{
    RunOpen([&] {
        struct Case {
            int button;
            int type;
            std::vector<unsigned> texts;
            unsigned bitmap;
        };
        // The order matters. Type 4 is current at opening and its button would then do nothing, so
        // it comes last, after type 5 has replaced it.
        const std::vector<Case> cases = {
            {IDC_LEAD_FIGURE_BTN_TYPE0, 0, Range(136, 140), 143},
            {IDC_LEAD_FIGURE_BTN_TYPE2, 2, {136, 138, 139, 140, 141, 142, 143}, 280},
            {IDC_LEAD_FIGURE_BTN_TYPE5, 5, Range(233, 242), 293},
            {IDC_LEAD_FIGURE_BTN_TYPE4, 4, Range(222, 231), 292},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.button);
            QTest::mouseClick(figure_->FindChildById<CVelmoraBTN>(c.button), Qt::LeftButton);
            EXPECT_EQ(figure_->CurrentType(), c.type);
            EXPECT_EQ(figure_->ListTextIds(), c.texts);
            EXPECT_EQ(figure_->BitmapId(), c.bitmap);
            EXPECT_EQ(ListTexts().size(), static_cast<int>(c.texts.size()));
            EXPECT_FALSE(figure_->Picture().isNull());
        }
    });
}

TEST_F(LeadFigure, AComboChoiceClearsTheOtherTwo)
{
    RunOpen([&] {
        struct Case {
            int combo;
            int item;
            std::vector<unsigned> texts;
            unsigned bitmap;
        };
        // Each case uses another box than the one before it, starting from the first box's opening
        // choice, so there is a foreign selection to clear every time.
        const std::vector<Case> cases = {
            {IDC_LEAD_FIGURE_COMBO2, 0, {132, 133, 134, 136, 137, 138, 139}, 280},
            {IDC_LEAD_FIGURE_COMBO3, 1, Range(311, 315), 304},
            {IDC_LEAD_FIGURE_COMBO1, 0, Range(222, 231), 292},
            {IDC_LEAD_FIGURE_COMBO2, 1, {308, 309, 310, 312, 313, 314, 315}, 305},
            {IDC_LEAD_FIGURE_COMBO3, 0, Range(135, 139), 143},
        };
        for (const Case& c : cases) {
            // Box id and entry in one number: for an id of 1000, entry 1 is traced as 10001.
            SCOPED_TRACE(c.combo * 10 + c.item);
            QComboBox* combo = Combo(c.combo);
            combo->setCurrentIndex(c.item);
            // Qt sends activated for a user's choice only, not for setCurrentIndex, so the signal
            // is sent by hand after the index is set.
            Q_EMIT combo->activated(c.item);
            EXPECT_EQ(figure_->ListTextIds(), c.texts);
            EXPECT_EQ(figure_->BitmapId(), c.bitmap);
            for (const int other : {IDC_LEAD_FIGURE_COMBO1, IDC_LEAD_FIGURE_COMBO2, IDC_LEAD_FIGURE_COMBO3})
                EXPECT_EQ(Combo(other)->currentIndex(), other == c.combo ? c.item : -1) << other;
            // The buttons' type stays.
            EXPECT_EQ(figure_->CurrentType(), 4);
        }
        QDir().mkpath(QString::fromUtf8(QUENTA_ARTEFACTS_DIR));
        EXPECT_TRUE(figure_->grab().save((QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/LeadFigurePacing.png"))));
    });
}

TEST(LeadFigurePicture, FitsKeepingTheAspectRatio)
{
    struct Case {
        RECT area;
        int width, height;
        RECT expected;
    };
    // The scale is the smaller of the two side ratios and the rest is split evenly. For 180 x 260
    // in an area 200 wide and 400 high, the width fills and the height is 260 * 200 / 180 = 288
    // after truncation; (400 - 288) / 2 = 56 is left above, so top is 20 + 56 = 76 and bottom 76 +
    // 288 = 364.
    const std::vector<Case> cases = {
        // A tall, narrow area: full width, centred vertically.
        {{0, 0, 200, 400}, 100, 50, {0, 150, 200, 250}},
        {{10, 20, 210, 420}, 180, 260, {10, 76, 210, 364}},
        // A wide area: full height, centred horizontally.
        {{0, 0, 400, 200}, 100, 50, {0, 0, 400, 200}},
        {{0, 0, 400, 200}, 50, 100, {150, 0, 250, 200}},
        // An empty bitmap draws nothing.
        {{0, 0, 400, 200}, 0, 100, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const RECT r = LeadFigurePictureRect(c.area, c.width, c.height);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
    }
}

}  // namespace
