// The text sweep of the stand-alone case list: the window over a case database of a few cases
// under every shipped language file, with every button, label and column header given a text.
#include "CaseListSupport.h"

#include <TextSweep.h>

#include <HolterWidgets/ListCtrlCl.h>

using namespace caselisttest;

namespace {

class TextSweep : public testing::TestWithParam<holtertest::ShippedLanguage> {};

TEST_P(TextSweep, CaseListWindow)
{
    holtertest::ShippedLanguageScope language(GetParam().code);
    ASSERT_TRUE(StoreCases({RecordedCase("P1", 1), RecordedCase("P2", 2)}));
    BoxRecorder boxes;
    holtertest::TextLookupRecorder texts;
    CVelmoraEcgLabDlg window;
    RunWindow(window, [&] {
        // The window fills the screen: the smallest the layout is drawn for (the test screen is smaller).
        window.resize(1366, 768);
        ProcessEvents();
        // Logo, window buttons and the paging arrows are pictures.
        EXPECT_WINDOW_TEXTS(texts, holtertest::LongTermBlankControls(
                                       window, {IDC_LAB_LOGO, IDC_LAB_CLOSE, IDC_LAB_MINIMISE, 1280, 1281, 1282, 1283}));
        // The owner-drawn header paints the texts it keeps.
        QStringList blankHeaders;
        const QStringList& headings = window.List()->Header().Texts();
        for (int c = 0; c < window.List()->columnCount(); ++c) {
            if (!window.List()->isColumnHidden(c) && (c >= headings.size() || headings[c].trimmed().isEmpty()))
                blankHeaders << QString::number(c);
        }
        EXPECT_EQ(blankHeaders.join(QLatin1Char(' ')).toStdString(), "") << "columns without a header";
        EXPECT_EQ(window.List()->Header().CutSections().join(QLatin1Char(' ')).toStdString(), "")
            << "column headings wider than their column";
        EXPECT_EQ(holtertest::LongTermCutTexts(window, GetParam()).join(QLatin1Char(' ')).toStdString(), "")
            << "texts wider than their control";
        holtertest::SaveSweepPicture(window, GetParam().name, "case_list");
    });
}

// The long-term width check reads the cells the report list paints itself: a text wider than its
// column is reported by row and column, a cell that fits and an empty one are not.
TEST(WidthCheck, ReportsAListCellWiderThanItsColumn)
{
    QWidget window;
    window.resize(600, 200);
    auto* list = new CListCtrlCl(&window);
    list->setObjectName(QStringLiteral("cases"));
    list->setGeometry(0, 0, 600, 200);
    list->InsertColumn(0, QStringLiteral("No."), 2, 80);
    list->InsertColumn(1, QStringLiteral("Narrow"), 2, 60);
    list->InsertColumn(2, QStringLiteral("Wide"), 2, 300);
    for (int row = 0; row < 2; ++row) {
        list->InsertItem(row, QString::number(row + 1));
        list->SetItemText(row, 2, QStringLiteral("2024-03-05 08:02:00"));
    }
    list->SetItemText(1, 1, QStringLiteral("2024-03-05 08:02:00"));
    window.show();
    const QStringList cut = holtertest::CutListCells(window);
    ASSERT_EQ(cut.size(), 1) << cut.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(cut[0].startsWith(QStringLiteral("cases cell 1,1 ("))) << cut[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Shipped, TextSweep, holtertest::ShippedLanguages(), holtertest::LanguageName);

}  // namespace
