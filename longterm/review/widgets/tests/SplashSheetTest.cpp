// The splash window (logo by language, ends itself with IDOK, maximised and white around the
// logo) and the property sheet (widened layout, page frame, buttons, the frame painted from the
// title picture).
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraPropertySheet.h>
#include <HolterWidgets/VelmoraSplashDlg.h>

#include <HolterBase/EnvSingleton.h>
#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>

#include <QAbstractButton>
#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace {

// Gives chosen pictures instead of the skin's; a name not in the map has no file.
template <class Base>
class Skinned : public Base {
public:
    using Base::Base;
    std::map<QString, QImage> pictures;
    mutable QStringList asked;

protected:
    QImage LoadSkinBitmap(const QString& name) const override {
        asked << name;
        const auto found = pictures.find(name);
        return found == pictures.end() ? QImage() : found->second;
    }
};

QImage SplashFilled(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Runs `during` once the dialog's modal loop has started.
template <class Dialog>
int RunWhile(Dialog& dialog, std::function<void()> during) {
    QTimer::singleShot(0, &dialog, [during] { during(); });
    return dialog.DoModal();
}

}  // namespace

TEST(VelmoraSplashDlg, LogoOfEachLanguage) {
    const std::map<int, const char*> cases = {
        {0, "BigLogo1.bmp"}, {1, "BigLogo2.bmp"}, {2, "BigLogo1.bmp"}, {5, "BigLogo1.bmp"},  {6, "BigLogo2.bmp"},
        {7, "BigLogo1.bmp"}, {9, "BigLogo3.bmp"}, {10, "BigLogo2.bmp"}, {11, "BigLogo1.bmp"}, {-1, "BigLogo1.bmp"}};
    for (const auto& [language, file] : cases)
        EXPECT_EQ(CVelmoraSplashDlg::LogoFileName(language), QLatin1String(file)) << language;
}

// With and without its logo the splash opens maximised, white around a centred logo, and ends
// itself with IDOK.
TEST(VelmoraSplashDlg, EndsWithOkMaximisedWithOrWithoutLogo) {
    for (const bool withLogo : {true, false}) {
        SCOPED_TRACE(withLogo);
        Skinned<CVelmoraSplashDlg> splash;
        const QString logoFile = CVelmoraSplashDlg::LogoFileName(CEnvSingleton::Instance()->GetLanguage());
        if (withLogo) splash.pictures[logoFile] = SplashFilled(QSize(81, 41), QColor(200, 30, 40));
        bool maximised = false;
        QImage shown;
        const QSize screen = QApplication::primaryScreen()->availableGeometry().size();
        const int code = RunWhile(splash, [&] {
            maximised = splash.isMaximized();
            QTest::qWaitFor([&] { return splash.size() == screen; }, 1000);
            shown = splash.grab().toImage();
        });
        EXPECT_EQ(code, platform::ui::IDOK);
        EXPECT_TRUE(splash.asked.contains(logoFile));
        EXPECT_TRUE(maximised);
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(shown.size(), screen);
        const QColor white(255, 255, 255);
        EXPECT_EQ(shown.pixelColor(0, 0), white);
        EXPECT_EQ(shown.pixelColor(shown.width() - 1, shown.height() - 1), white);
        const int x = (shown.width() - 81) / 2;
        const int y = (shown.height() - 41) / 2;
        const QColor logo = withLogo ? QColor(200, 30, 40) : white;
        EXPECT_EQ(shown.pixelColor(x, y), logo);
        EXPECT_EQ(shown.pixelColor(x + 80, y + 40), logo);
        EXPECT_EQ(shown.pixelColor(x - 1, y), white);
        EXPECT_EQ(shown.pixelColor(x + 81, y + 40), white);
        EXPECT_EQ(shown.pixelColor(x, y + 41), white);
    }
}

namespace {

QWidget* Page(QSize size) {
    auto* page = new QWidget;
    page->resize(size);
    return page;
}

struct SheetFixture {
    explicit SheetFixture(bool withTitle = true) : sheet(QStringLiteral("打印设置")) {
        if (withTitle) sheet.pictures[QStringLiteral("title.bmp")] = Title();
        sheet.AddPage(Page(QSize(300, 200)), QStringLiteral("常规"));
        sheet.AddPage(Page(QSize(250, 220)), QStringLiteral("高级"));
    }
    // A title picture whose parts are told apart by colour: the caption's left end, middle strip
    // and right end, the left and right border pixels and the bottom row.
    static QImage Title() {
        QImage title = SplashFilled(QSize(120, 40), kBottom);
        QPainter p(&title);
        p.fillRect(0, 0, 50, 32, kLeftEnd);
        p.fillRect(50, 0, 20, 32, kStrip);
        p.fillRect(70, 0, 50, 32, kRightEnd);
        p.end();
        title.setPixelColor(0, 32, kLeftBorder);
        title.setPixelColor(119, 32, kRightBorder);
        return title;
    }
    static inline const QColor kBottom{10, 20, 30}, kLeftEnd{0, 160, 0}, kStrip{0, 0, 220}, kRightEnd{220, 0, 0},
        kLeftBorder{240, 200, 0}, kRightBorder{0, 200, 240};
    Skinned<CVelmoraPropertySheet> sheet;
};

}  // namespace

// The plain sheet fits its largest page (300 x 220) and gains 100 pixels; the pages keep their
// size at (111, 11) inside the frame at (110, 10); OK and Cancel sit in the bottom right corner.
TEST(VelmoraPropertySheet, WidenedLayoutWithPagesInsideTheFrame) {
    SheetFixture f;
    f.sheet.OnInitDialog();
    const int plainWidth = 300 + 22 + 2 * CVelmoraPropertySheet::kBorderWidth;
    EXPECT_EQ(f.sheet.width(), plainWidth + 100);
    EXPECT_EQ(f.sheet.height(), 220 + 52 + CVelmoraPropertySheet::kCaptionHeight + CVelmoraPropertySheet::kBorderWidth);
    QWidget* client = f.sheet.GetClient();
    EXPECT_EQ(client->geometry(), QRect(1, 32, plainWidth + 98, 272));
    const int w = client->width();
    const int h = client->height();
    for (int page = 0; page < f.sheet.GetPageCount(); ++page)
        EXPECT_EQ(f.sheet.GetPage(page)->geometry(), QRect(111, 11, 300, 220)) << page;
    EXPECT_EQ(f.sheet.GetCancelButton()->geometry(), QRect(w - 100, h - 30, 90, 24));
    EXPECT_EQ(f.sheet.GetOkButton()->geometry(), QRect(w - 192, h - 30, 90, 24));

    f.sheet.show();
    QApplication::processEvents();
    const QImage shown = client->grab().toImage();
    const QColor frame(0xB7, 0xC2, 0xD6);
    const int right = 110 + w - 120;
    const int bottom = 10 + h - 51;
    for (const QPoint p : {QPoint(110, 10), QPoint(110, 120), QPoint(250, 10), QPoint(right, 120), QPoint(250, bottom),
                           QPoint(right, bottom)})
        EXPECT_EQ(shown.pixelColor(p), frame) << p.x() << "," << p.y();
    for (const QPoint p : {QPoint(109, 120), QPoint(111, 120), QPoint(250, 9), QPoint(250, 11), QPoint(right + 1, 120),
                           QPoint(250, bottom + 1)})
        EXPECT_NE(shown.pixelColor(p), frame) << p.x() << "," << p.y();
    // The tab column stays left of the frame.
    EXPECT_LE(f.sheet.GetTabControl()->geometry().right(), 109);
    EXPECT_GE(f.sheet.GetTabControl()->geometry().left(), 0);
}

// Only OK and Cancel show (no Apply, no Help); they end the sheet with IDOK and IDCANCEL, and the
// page tabs switch the page shown.
TEST(VelmoraPropertySheet, OkAndCancelOnlyAndTabsSwitchPages) {
    for (const int id : {platform::ui::IDOK, platform::ui::IDCANCEL}) {
        SheetFixture f;
        QStringList visibleButtons;
        int shownPage = -1;
        const int code = RunWhile(f.sheet, [&] {
            for (QAbstractButton* button : f.sheet.findChildren<QAbstractButton*>())
                if (button->isVisible()) visibleButtons << QString::number(platform::ui::ControlId(button));
            QTabBar* tabs = f.sheet.GetTabControl();
            QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
            shownPage = f.sheet.GetPage(1)->isVisible() && !f.sheet.GetPage(0)->isVisible() ? 1 : 0;
            auto* button = id == platform::ui::IDOK ? f.sheet.GetOkButton() : f.sheet.GetCancelButton();
            QTest::mouseClick(button, Qt::LeftButton);
        });
        EXPECT_EQ(code, id);
        visibleButtons.sort();
        EXPECT_EQ(visibleButtons, QStringList({QStringLiteral("1"), QStringLiteral("2")}));
        EXPECT_EQ(shownPage, 1);
    }
}

// The caption and border come from the parts of the title picture; without the picture the
// sheet paints none of it.
TEST(VelmoraPropertySheet, FrameFromTheTitlePictureOrNone) {
    SheetFixture f;
    f.sheet.OnInitDialog();
    f.sheet.show();
    QApplication::processEvents();
    const QImage shown = f.sheet.grab().toImage();
    const int W = shown.width();
    const int H = shown.height();
    EXPECT_EQ(shown.pixelColor(2, 30), SheetFixture::kLeftEnd);
    EXPECT_EQ(shown.pixelColor(49, 30), SheetFixture::kLeftEnd);
    EXPECT_EQ(shown.pixelColor(50, 30), SheetFixture::kStrip);
    EXPECT_EQ(shown.pixelColor(W / 2, 2), SheetFixture::kStrip);
    EXPECT_EQ(shown.pixelColor(W - 51, 30), SheetFixture::kStrip);
    EXPECT_EQ(shown.pixelColor(W - 50, 30), SheetFixture::kRightEnd);
    EXPECT_EQ(shown.pixelColor(0, H / 2), SheetFixture::kLeftBorder);
    EXPECT_EQ(shown.pixelColor(W - 1, H / 2), SheetFixture::kRightBorder);
    EXPECT_EQ(shown.pixelColor(W / 2, H - 1), SheetFixture::kBottom);
    // The title in white from x = 5 (its strokes are smoothed: near white counts).
    int white = 0;
    for (int y = 5; y < 24; ++y)
        for (int x = 5; x < 120; ++x) {
            const QColor c = shown.pixelColor(x, y);
            white += std::min({c.red(), c.green(), c.blue()}) >= 180;
        }
    EXPECT_GT(white, 10);
    EXPECT_EQ(shown.pixelColor(4, 12), SheetFixture::kLeftEnd);

    // A picture no taller than the caption: the side borders take its nearest (bottom) pixels.
    SheetFixture low(false);
    QImage lowTitle = SheetFixture::Title().copy(0, 0, 120, 32);
    lowTitle.setPixelColor(0, 31, SheetFixture::kLeftBorder);
    lowTitle.setPixelColor(119, 31, SheetFixture::kRightBorder);
    low.sheet.pictures[QStringLiteral("title.bmp")] = lowTitle;
    low.sheet.OnInitDialog();
    low.sheet.show();
    QApplication::processEvents();
    const QImage lowShown = low.sheet.grab().toImage();
    EXPECT_EQ(lowShown.pixelColor(0, H / 2), SheetFixture::kLeftBorder);
    EXPECT_EQ(lowShown.pixelColor(W - 1, H / 2), SheetFixture::kRightBorder);

    SheetFixture bare(false);
    bare.sheet.OnInitDialog();
    bare.sheet.show();
    QApplication::processEvents();
    const QImage plain = bare.sheet.grab().toImage();
    const QColor background = bare.sheet.palette().color(QPalette::Window);
    for (const QPoint p : {QPoint(2, 2), QPoint(W / 2, 10), QPoint(W - 2, 30), QPoint(0, H / 2), QPoint(W / 2, H - 1)})
        EXPECT_EQ(plain.pixelColor(p), background) << p.x() << "," << p.y();
}

// The page chosen at construction shows first; a page number past the last shows the first page.
TEST(VelmoraPropertySheet, ChosenPageShowsFirst) {
    for (const auto& [chosen, shown] : std::map<unsigned, int>{{0, 0}, {1, 1}, {2, 0}, {0xFFFFFFFFu, 0}}) {
        Skinned<CVelmoraPropertySheet> sheet(QStringLiteral("设置"), nullptr, chosen);
        sheet.AddPage(Page(QSize(200, 100)), QStringLiteral("一"));
        sheet.AddPage(Page(QSize(200, 100)), QStringLiteral("二"));
        sheet.OnInitDialog();
        sheet.show();
        EXPECT_EQ(sheet.GetActiveIndex(), shown) << chosen;
        EXPECT_TRUE(sheet.GetPage(shown)->isVisible()) << chosen;
        EXPECT_FALSE(sheet.GetPage(1 - shown)->isVisible()) << chosen;
    }
}
