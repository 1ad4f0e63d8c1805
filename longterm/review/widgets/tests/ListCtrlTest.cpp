// The owner-drawn case list: press zones and what they post, the tick records through row
// deletion, mark cells in a rendered row, the header's height and gradient, a missing lock icon.
#include <HolterWidgets/ListCtrlCl.h>

#include <platform/ui/DeviceContext.h>
#include <platform/ui/HostWindow.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

using Message = std::tuple<uint32_t, uintptr_t, intptr_t>;

// A parent window recording the messages its list posts.
class Owner : public QWidget, public platform::ui::WindowMessageTarget {
public:
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override {
        received.emplace_back(message, wParam, lParam);
        result = 0;
        return true;
    }
    std::vector<Message> received;
};

// A lock icon folder with all eight icons, 10 x 12 pixels.
class LockFolder {
public:
    LockFolder() {
        QDir(folder.path()).mkpath(QStringLiteral("res"));
        QImage icon(10, 12, QImage::Format_RGB32);
        icon.fill(Qt::darkGreen);
        for (const char* name : {"unlock_shallow", "unlock_focus", "lock_shallow", "lock_focus", "unlock_white",
                                 "lock_white"})
            icon.save(folder.filePath(QStringLiteral("res/%1.bmp").arg(QLatin1String(name))), "BMP");
    }
    QString Path() const { return folder.path() + QLatin1Char('/'); }

private:
    QTemporaryDir folder;
};

// A list of `rows` rows in three columns (60, 80, 100 px) inside a shown owner, rows 25 px high.
struct Fixture {
    explicit Fixture(int rows, const QString& lockFolder = QString()) : list(new CListCtrlCl(&owner)) {
        owner.resize(400, 300);
        list->setGeometry(0, 0, 400, 300);
        list->InsertColumn(0, QStringLiteral("选择"), 0, 60);
        list->InsertColumn(1, QStringLiteral("锁"), 2, 80);
        list->InsertColumn(2, QStringLiteral("姓名"), 1, 100);
        if (!lockFolder.isEmpty()) list->SetLockBmpProfilePath(lockFolder);
        for (int row = 0; row < rows; ++row) {
            list->InsertItem(row, QString::number(row));
            list->SetItemText(row, 2, QStringLiteral("病人%1").arg(row));
        }
        list->GetLockFlag().assign(rows, false);
        list->GetLButtonClick().assign(rows, false);
        owner.show();
        list->grab();  // paints once: the lock icon's width is known from then on
    }
    std::vector<Message> Press(QPoint pos, Qt::MouseButton button = Qt::LeftButton) {
        owner.received.clear();
        QTest::mousePress(list->viewport(), button, Qt::NoModifier, pos);
        QTest::mouseRelease(list->viewport(), button, Qt::NoModifier, pos);
        QApplication::processEvents();
        return owner.received;
    }
    Owner owner;
    CListCtrlCl* list;
};

}  // namespace

TEST(ListCtrlCl, PressZonesPostTheirMessages) {
    LockFolder icons;
    struct Case {
        const char* what;
        int rows;
        QPoint pos;
        Qt::MouseButton button;
        std::vector<Message> expected;
    };
    // Row 1 spans y 25..49; the lock cell is x 60..139 with its 10-px icon at x 95..104.
    const std::vector<Case> cases = {
        {"empty list", 0, {30, 10}, Qt::LeftButton, {}},
        {"tick box", 3, {10, 30}, Qt::LeftButton, {{1194, 1, 1}}},
        {"lock icon", 3, {100, 35}, Qt::LeftButton, {{1177, 0, 1}}},
        {"lock icon, right button", 3, {100, 35}, Qt::RightButton, {{1177, 0, 1}}},
        {"lock cell beside the icon", 3, {70, 35}, Qt::LeftButton, {{1230, 0, 1}}},
        {"rest of the row", 3, {200, 35}, Qt::LeftButton, {{1230, 0, 1}}},
        {"rest of the row, right button", 3, {200, 35}, Qt::RightButton, {}},
        {"below the last row", 3, {200, 120}, Qt::LeftButton, {{1230, 0, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f(c.rows, icons.Path());
        EXPECT_EQ(f.Press(c.pos, c.button), c.expected);
    }
}

TEST(ListCtrlCl, PressesKeepTheFlagsAndTicks) {
    LockFolder icons;
    Fixture f(3, icons.Path());
    f.Press({100, 35});
    EXPECT_TRUE(f.list->GetLockFlag()[1]);
    EXPECT_EQ(f.list->GetLButtonClick(), (std::vector<bool>{false, true, false}));
    f.Press({10, 60});
    EXPECT_EQ(f.list->GetLButtonClick(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(f.list->GetItemSelFlag()[2].check, 1);
    f.Press({10, 60});
    EXPECT_EQ(f.list->GetItemSelFlag()[2].check, 0);
    // A tick value of 2 is inactive: a press leaves it.
    f.list->GetItemSelFlag()[0].check = 2;
    EXPECT_EQ(f.Press({10, 10}), (std::vector<Message>{{1194, 2, 0}}));
    EXPECT_EQ(f.list->GetItemSelFlag()[0].check, 2);
}

TEST(ListCtrlCl, DeletedRowsKeepTheItemNumbersOfTheOthers) {
    Fixture f(3);
    f.list->GetItemSelFlag()[1].check = 1;
    f.list->GetLockFlag() = {true, false, true};
    ASSERT_TRUE(f.list->DeleteItem(0));
    ASSERT_EQ(f.list->GetItemSelFlag().size(), 2u);
    EXPECT_EQ(f.list->GetItemSelFlag()[0].item, 1);
    EXPECT_EQ(f.list->GetItemSelFlag()[1].item, 2);
    EXPECT_EQ(f.list->GetItemFinalSelPosFlag(), 1);
    EXPECT_EQ(f.list->GetLockFlag(), (std::vector<bool>{false, true}));
    EXPECT_EQ(f.list->rowCount(), 2);
    f.list->ResetVectCheck();
    EXPECT_EQ(f.list->GetItemFinalSelPosFlag(), -1);
}

TEST(ListCtrlCl, MarkCellIsPaintedRedInARenderedRow) {
    Fixture f(4);
    for (int column = 3; column < 7; ++column) f.list->InsertColumn(column, QStringLiteral("列"), 1, 40);
    f.list->SetItemText(3, 6, QStringLiteral("██"));
    f.list->AddMarkCell(6, 3);
    EXPECT_EQ(f.list->FindTextColor(6, 3), 0x0000FFu);
    EXPECT_EQ(f.list->FindTextColor(5, 3), 0u);
    const auto redPixels = [&] {
        QImage row(f.list->viewport()->width(), 25, QImage::Format_RGB32);
        {
            platform::ui::DeviceContext dc(&row);
            f.list->PaintRow(dc, 3, QRect(0, 0, row.width(), 25), false);
        }
        int red = 0;
        for (int y = 0; y < row.height(); ++y)
            for (int x = 0; x < row.width(); ++x) red += row.pixelColor(x, y) == QColor(255, 0, 0);
        return red;
    };
    EXPECT_GT(redPixels(), 0);
    f.list->DeleteMarkCell(0, 3);  // the row's earliest mark, whatever its column
    EXPECT_EQ(f.list->FindTextColor(6, 3), 0u);
    EXPECT_EQ(redPixels(), 0);
}

TEST(HeaderCtrlCl, HeightIsTheScaledPlatformHeightTruncated) {
    EXPECT_EQ(CHeaderCtrlCl::ScaledHeight(25, 1.5f), 37);
    EXPECT_EQ(CHeaderCtrlCl::ScaledHeight(24, 1.5f), 36);
    Fixture f(1);
    QHeaderView plain(Qt::Horizontal);
    plain.setModel(f.list->model());
    EXPECT_EQ(f.list->Header().sizeHint().height(), static_cast<int>(plain.sizeHint().height() * 1.5f));
}

TEST(HeaderCtrlCl, GradientNeverGoesBelowZero) {
    EXPECT_EQ(HeaderGradientColour(242, 247, 254, 2, 0), RGB(242, 247, 254));
    EXPECT_EQ(HeaderGradientColour(242, 247, 254, 2, 10), RGB(222, 227, 234));
    EXPECT_EQ(HeaderGradientColour(242, 247, 254, 2, 299), RGB(0, 0, 0));
    Fixture f(1);
    QImage header(400, 300, QImage::Format_RGB32);
    {
        platform::ui::DeviceContext dc(&header);
        f.list->Header().PaintHeader(dc, 400, 300);
    }
    // Row 299 of a 300-px header is black, not wrapped round to a light colour.
    EXPECT_EQ(header.pixelColor(30, 299), QColor(0, 0, 0));
    EXPECT_EQ(header.pixelColor(30, 0), QColor(242, 247, 254));
}

TEST(ListCtrlCl, MissingLockIconShowsNoBoxAndDrawsNoIcon) {
    QTemporaryDir empty;
    Fixture f(3, empty.path() + QLatin1Char('/'));
    f.list->grab();
    EXPECT_TRUE(QApplication::topLevelWidgets().contains(&f.owner));
    for (QWidget* top : QApplication::topLevelWidgets()) EXPECT_FALSE(top->isVisible() && top != &f.owner && top->isModal());
    // Without an icon the lock cell has no icon zone: a press there is a row click.
    EXPECT_EQ(f.Press({100, 35}), (std::vector<Message>{{1230, 0, 1}}));
}
