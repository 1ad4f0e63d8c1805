// The disk-usage bar: colour, percent and text by the measured figures, a failed measure.
#include <HolterWidgets/VelmoraProCtrl.h>

#include <QLabel>

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

// A floating-point constant, so fractions such as 14.9 GB can be multiplied before the cast to
// whole bytes.
constexpr double kGb = 1024.0 * 1024.0 * 1024.0;

// The total follows from the free space and the used share: 100 GB free at 0.85 used gives 100 /
// 0.15, about 667 GB. The share must stay below 1. The result holds the total first, then the free
// bytes.
CVelmoraProCtrl::DiskSpace Space(double freeGb, double usedShare) {
    const double total = freeGb / (1.0 - usedShare);
    return {uint64_t(total * kGb), uint64_t(freeGb * kGb)};
}

}  // namespace

TEST(VelmoraProCtrl, ColourPercentAndTextFollowTheMeasure) {
    // Little free space and a high used share each turn the bar red alone: the first case is only
    // 10 % used, the second still has 100 GB free.
    const struct {
        const char* what;
        std::optional<CVelmoraProCtrl::DiskSpace> space;
        COLORREF colour;
        int percent;
        bool shortText;
    } cases[] = {
        {"14.9 GB free, 10 % used", Space(14.9, 0.10), RGB(255, 0, 0), 10, true},
        {"100 GB free, 85 % used", Space(100, 0.85), RGB(255, 0, 0), 85, true},
        {"20 GB free, 50 % used", Space(20, 0.50), RGB(125, 219, 67), 50, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget owner;
        auto* label = new QLabel(QStringLiteral("before"), &owner);
        // The bar finds its label through the object name, which must be the id given to
        // SetDiskInfo as text.
        label->setObjectName(QStringLiteral("1196"));
        auto* bar = new CVelmoraProCtrl(&owner);
        // The provider has to be in place before SetDiskInfo, which measures and updates the bar
        // at once.
        bar->SetSpaceProvider([&](const QString&) { return c.space; });
        bar->SetDiskInfo(QStringLiteral("/data"), 1196);
        EXPECT_EQ(bar->BarColor(), c.colour);
        // The byte counts are truncated, so the percent may come out one off.
        EXPECT_NEAR(bar->Percent(), c.percent, 1);
        EXPECT_EQ(label->text().startsWith(QStringLiteral("/data 空间不足\r\n已用")), c.shortText)
            << qPrintable(label->text());
        EXPECT_EQ(label->text().startsWith(QStringLiteral("/data 已用")), !c.shortText) << qPrintable(label->text());
    }
}

TEST(VelmoraProCtrl, FailedMeasureKeepsTheTextAndShowsZero) {
    QWidget owner;
    auto* label = new QLabel(QStringLiteral("before"), &owner);
    label->setObjectName(QStringLiteral("1196"));
    auto* bar = new CVelmoraProCtrl(&owner);
    // Starting from 40 shows that the failed measure sets the bar to 0.
    bar->SetPercent(40);
    bar->SetSpaceProvider([](const QString&) { return std::optional<CVelmoraProCtrl::DiskSpace>(); });
    bar->SetDiskInfo(QStringLiteral("/nowhere"), 1196);
    EXPECT_EQ(label->text(), QStringLiteral("before"));
    EXPECT_EQ(bar->Percent(), 0);
}

TEST(VelmoraProCtrl, DriveTextSplitsLinesByKind) {
    // Backslashes part the text into pieces. With true, three pieces become lines and the trailing
    // x is dropped. With false, the first piece already holds drive and used space, and "mid" is
    // left out.
    EXPECT_EQ(CVelmoraProCtrl::DriveText(QStringLiteral("%s\\已用%s\\共%s\\x"), true, "D", "1G", "2G"),
              QStringLiteral("D\r\n已用1G\r\n共2G"));
    EXPECT_EQ(CVelmoraProCtrl::DriveText(QStringLiteral("%s 已用%s\\mid\\共%s"), false, "D", "1G", "2G"),
              QStringLiteral("D 已用1G\r\n共2G"));
}

TEST(VelmoraProCtrl, StatvfsMeasuresAnExistingFolderOnly) {
    EXPECT_TRUE(CVelmoraProCtrl::MeasureWithStatvfs(QStringLiteral("/")).has_value());
    EXPECT_FALSE(CVelmoraProCtrl::MeasureWithStatvfs(QStringLiteral("/no/such/folder/here")).has_value());
}

// The bar colour fills the share up to width * percent / 100, the rest is the background, and the
// label stands centred whatever the fill (at 100 % the whole bar but the label has the bar colour).
TEST(VelmoraProCtrl, FillShareAndCentredLabel) {
    const QColor bar(125, 219, 67);
    const QColor background(255, 255, 255);
    for (const int percent : {0, 37, 100}) {
        SCOPED_TRACE(percent);
        CVelmoraProCtrl control;
        control.resize(200, 24);
        control.SetPercent(percent);
        // grab() paints the widget without showing it. Image pixels match widget coordinates only
        // at a device pixel ratio of 1.
        const QImage shown = control.grab().toImage();
        // At 37 % u is 74: columns 0 to 73 have the bar colour and column 74 starts the
        // background. At 0 and 100 one side has no columns, hence the two conditions below.
        const int u = 200 * percent / 100;
        EXPECT_EQ(shown.pixelColor(0, 0), percent > 0 ? bar : background);
        if (u > 0) EXPECT_EQ(shown.pixelColor(u - 1, 23), bar);
        if (u < 200) EXPECT_EQ(shown.pixelColor(u, 23), background);
        QRect label;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                // A pixel of neither colour belongs to the label, smoothed edges included. The
                // rectangle starts empty and grows to enclose them all.
                const QColor c = shown.pixelColor(x, y);
                if (c != bar && c != background) label |= QRect(x, y, 1, 1);
            }
        ASSERT_FALSE(label.isEmpty());
        // Columns run from 0 to 199, so 199 - right is the right margin. A label from 80 to 121
        // has margins 80 and 78, within the 3 pixels allowed.
        EXPECT_LE(std::abs(label.left() - (199 - label.right())), 3) << label.left() << ".." << label.right();
        EXPECT_LE(std::abs(label.top() - (23 - label.bottom())), 3) << label.top() << ".." << label.bottom();
    }
}
