// The lead combination dialog on the real local store: examinations of one patient made from PTB
// s0010_re (10 s and 12 s) and MIT-BIH 100 (10 s at 360 Hz).
#include "LeadToolsCaseStore.h"

#include <WorkstationLeadTools/CombineLeadDlg.h>
#include <WorkstationLeadTools/LeadCombineDlg.h>
#include <platform/ui/Events.h>
#include <platform/ui/MessageBox.h>

#include <QTableWidget>
#include <QTimer>

using namespace workstation;
using leadtools_test::CaseStore;
using leadtools_test::SavePicture;

namespace {

// Stops at the slot's end too, so a name without a terminator is not read beyond its array.
std::u16string NameOf(const char16_t (&slot)[kCombineNameUnits])
{
    size_t n = 0;
    while (n < kCombineNameUnits && slot[n] != u'\0') ++n;
    return std::u16string(slot, n);
}

// Checks the copied part and the padding of a row. A source of 3600 samples must match in its
// first 3600 and leave the other 6400 at 0; a longer one is compared up to the row's length.
bool RowEquals(const int16_t* block, int row, const CItCaseRecord& source, int lead)
{
    const int n = source.Wave.SampleCount;
    const int copied = std::min(n, kCombineRowSamples);
    const int16_t* got = block + size_t(row) * kCombineRowSamples;
    const int16_t* want = source.Wave.Samples + size_t(lead) * size_t(n);
    if (!std::equal(got, got + copied, want)) return false;
    return std::all_of(got + copied, got + kCombineRowSamples, [](int16_t v) { return v == 0; });
}

// Stands in for a button click: the dialog tells commands apart by the sender's name.
platform::ui::KitEvent CombineCommand(const char* name)
{
    platform::ui::KitEvent event;
    event.id = platform::ui::EventId::Command;
    event.senderName = QString::fromLatin1(name);
    return event;
}

}  // namespace

TEST(CombineLead, NamesNeverLeaveTheirSlot)
{
    // The lengths surround the limit of 31 units: 29 plus "()" fills it exactly, 30 has room for
    // "(" alone, 31 takes nothing more and 40 is cut. In the aVF case 4 + 26 + 1 units make 31, so
    // the remark is shortened and the closing bracket kept.
    const std::u16string n29(29, u'a'), n30(30, u'b'), n31(31, u'c'), n40(40, u'd');
    struct Case {
        std::u16string name, remark, expected;
    };
    for (const Case& c : {Case{u"II", u"test", u"II(test)"}, Case{u"V1", u"", u"V1()"},
                          Case{n29, u"remark", n29 + u"()"},        // no room for the remark
                          Case{n30, u"remark", n30 + u"("},         // cut to 31 units
                          Case{n31, u"remark", n31}, Case{n40, u"x", n40.substr(0, 31)},
                          Case{u"aVF", std::u16string(40, u'r'), u"aVF(" + std::u16string(26, u'r') + u")"}}) {
        const std::u16string name = CombinedLeadName(c.name, c.remark);
        EXPECT_EQ(name, c.expected) << c.name.size();
        EXPECT_LE(name.size(), 31u);
        // One unit longer than a slot, so that a write past the end would show in the guard and
        // not damage other memory.
        char16_t slot[kCombineNameUnits + 1];
        std::fill(std::begin(slot), std::end(slot), u'#');  // a guard unit after the slot
        SetCombinedName(reinterpret_cast<char16_t(&)[kCombineNameUnits]>(slot), name);
        EXPECT_EQ(slot[kCombineNameUnits - 1], u'\0');
        EXPECT_EQ(slot[kCombineNameUnits], u'#');
    }
}

TEST(CombineLead, RowsAreTenThousandSamplesApartWhateverTheSourceLength)
{
    // Filled with -7 rather than 0, so that untouched samples differ from zero padding.
    std::vector<int16_t> block(kCombineBlockSamples, int16_t(-7));
    // One source longer than a row and one shorter, to cover both the cut and the padding.
    for (const int samples : {12000, 3600}) {
        CItCaseRecord source;
        if (samples == 12000) ASSERT_NO_FATAL_FAILURE(leadtools_test::FillS0010(source, samples));
        else ASSERT_NO_FATAL_FAILURE(leadtools_test::FillMitBih100(source, samples));
        // Row 20 is the last of the 21, where a wrong row distance would run out of the block.
        const int row = samples == 12000 ? 3 : 20;
        ASSERT_TRUE(CopyLeadIntoRow(source, 1, block.data(), row));
        EXPECT_TRUE(RowEquals(block.data(), row, source, 1)) << samples;
        // Neighbouring rows are untouched.
        EXPECT_EQ(block[size_t(row) * kCombineRowSamples - 1], -7);
        // Leads the source does not hold and rows outside the block copy nothing.
        EXPECT_FALSE(CopyLeadIntoRow(source, 12, block.data(), 0));
        EXPECT_FALSE(CopyLeadIntoRow(source, -1, block.data(), 0));
        EXPECT_FALSE(CopyLeadIntoRow(source, 0, block.data(), 21));
        // The refused copies into row 0 must not have written anything before failing.
        EXPECT_EQ(block[0], -7);
    }
}

// Walks through the dialog in one go: collecting leads until the rows are full, checking samples
// and names, renaming and reordering, clearing, and closing with OK. The steps build on each
// other's row numbers, so inserting one shifts the indexes expected later.
TEST(CombineLead, BuildsOrdersAndNamesACombinationFromThePatientsExaminations)
{
    CaseStore store;
    CItCaseRecord s10, s12, mit;
    ASSERT_NO_FATAL_FAILURE(leadtools_test::FillS0010(s10, 10000));
    ASSERT_NO_FATAL_FAILURE(leadtools_test::FillS0010(s12, 12000));
    ASSERT_NO_FATAL_FAILURE(leadtools_test::FillMitBih100(mit, 3600));
    for (CItCaseRecord* record : {&s10, &s12, &mit}) ASSERT_FALSE(store.AddExamination(*record).empty());

    CItCaseRecord target;
    target.Patient = CaseStore::Patient();
    target.Check.CheckItem = 0;
    target.Header.RecordType = EcgRecordType_Ecg;
    char16_t names[kCombineRows][kCombineNameUnits];
    CCombineLeadDlg dialog(&target, names);
    dialog.resize(1280, 824);
    // Kept in its own lambda because a failed ASSERT returns from the enclosing function: it then
    // leaves this lambda and the timer's code can still close the dialog.
    auto exercise = [&] {
        ASSERT_EQ(dialog.CaseRowCount(), 3);
        ASSERT_NE(dialog.Source(), nullptr) << "row 0 is loaded at the start";
        EXPECT_EQ(dialog.SelectedCaseRow(), 0);
        // Find each examination's row by its length and first samples.
        int rowOf[3] = {-1, -1, -1};
        // The order of the list is not assumed. The sample counts 10000, 12000 and 3600 identify
        // the three examinations.
        const CItCaseRecord* sources[3] = {&s10, &s12, &mit};
        for (int row = 0; row < 3; ++row) {
            dialog.SelectCaseRow(row);
            ASSERT_EQ(dialog.SelectedCaseRow(), row);
            for (int k = 0; k < 3; ++k)
                if (dialog.Source()->Wave.SampleCount == sources[k]->Wave.SampleCount &&
                    dialog.Source()->Wave.SampleRate == sources[k]->Wave.SampleRate)
                    rowOf[k] = row;
        }
        for (int k = 0; k < 3; ++k) ASSERT_GE(rowOf[k], 0) << k;
        QTableWidget* cases = dialog.CaseList();
        ASSERT_NE(cases, nullptr);

        dialog.SelectCaseRow(rowOf[0]);
        dialog.AddLimb();
        // LastIndex is the last filled row, so six leads give 5 and an empty combination gives -1.
        EXPECT_EQ(dialog.LastIndex(), 5);
        EXPECT_EQ(cases->item(rowOf[0], 2)->text(), QStringLiteral("I II III aVR aVL aVF "));
        dialog.AddV123();
        EXPECT_EQ(dialog.LastIndex(), 8);
        dialog.AddLimb();  // the same leads of the same examination: nothing
        EXPECT_EQ(dialog.LastIndex(), 8);
        EXPECT_EQ(cases->item(rowOf[0], 2)->text(), QStringLiteral("I II III aVR aVL aVF V1 V2 V3 "));
        SavePicture(dialog, "combine_lead_source.png");

        dialog.SelectCaseRow(rowOf[1]);
        dialog.AddLimb();  // another examination: six more
        // Nine leads were there, and the same lead names from another examination count as new: 15
        // leads, last index 14.
        EXPECT_EQ(dialog.LastIndex(), 14);
        dialog.SelectCaseRow(rowOf[2]);
        dialog.AddV123();
        EXPECT_EQ(dialog.LastIndex(), 17);
        dialog.AddLimb();  // no room for six
        dialog.AddAll();   // nor for twelve
        // 18 of 21 rows are used. A group that does not fit whole is refused whole, so the three
        // free rows stay free.
        EXPECT_EQ(dialog.LastIndex(), 17);
        intptr_t result = 0;
        // Leads 9, 10 and 11 take rows 18 to 20; the fourth pick finds no room.
        for (int lead : {9, 10, 11, 3}) dialog.OnWindowMessage(kMsgCombineLeadPicked, uintptr_t(lead), 0, result);
        EXPECT_EQ(dialog.LastIndex(), 20) << "21 leads at most";
        dialog.SelectCaseRow(rowOf[0]);
        dialog.AddAll();
        EXPECT_EQ(dialog.LastIndex(), 20);

        // Row k holds its lead: the 12 s source gives its first 10000, the 3.6 s one leaves the
        // rest of its row zero.
        const int16_t* block = target.Wave.Samples;
        EXPECT_EQ(target.Wave.SampleCount, kCombineRowSamples);
        EXPECT_TRUE(RowEquals(block, 1, s10, 1));
        EXPECT_TRUE(RowEquals(block, 7, s10, 7));
        // Rows follow the order of adding: 0 to 8 come from the first examination, 9 to 14 from
        // the second, and 15 to 20 are V1 to V6 of the third.
        EXPECT_TRUE(RowEquals(block, 9, s12, 0));
        EXPECT_TRUE(RowEquals(block, 14, s12, 5));
        EXPECT_TRUE(RowEquals(block, 15, mit, 6));
        EXPECT_TRUE(RowEquals(block, 20, mit, 11));
        const std::u16string expected[] = {u"I", u"II", u"III", u"aVR", u"aVL", u"aVF", u"V1", u"V2", u"V3",
                                           u"I", u"II", u"III", u"aVR", u"aVL", u"aVF", u"V1", u"V2", u"V3",
                                           u"V4", u"V5", u"V6"};
        for (int i = 0; i < kCombineRows; ++i) EXPECT_EQ(NameOf(names[i]), expected[i]) << i;
        QTableWidget* results = dialog.ResultList();
        ASSERT_EQ(results->rowCount(), 21);
        EXPECT_EQ(results->item(0, 0)->text(), QStringLiteral("V6")) << "the newest lead first";

        // Ordering mode: list row r is lead 20 - r.
        dialog.SelectResultRow(19);  // lead 1, "II"
        dialog.Modify(u"test");
        EXPECT_EQ(NameOf(names[1]), u"II(test)");
        EXPECT_EQ(results->item(19, 2)->text(), QStringLiteral("test"));
        // Up in the list means a higher lead number, since the newest lead stands first: list row
        // 19 becomes 18 and lead 1 becomes 2. Samples and names must move together, which the
        // checks below compare separately.
        dialog.MoveUp();  // leads 1 and 2 change places
        EXPECT_EQ(NameOf(names[2]), u"II(test)");
        EXPECT_EQ(NameOf(names[1]), u"III");
        EXPECT_TRUE(RowEquals(block, 2, s10, 1));
        EXPECT_TRUE(RowEquals(block, 1, s10, 2));
        EXPECT_EQ(results->item(18, 0)->text(), QStringLiteral("II"));
        dialog.SelectResultRow(18);
        dialog.MoveDown();  // and back
        EXPECT_EQ(NameOf(names[1]), u"II(test)");
        EXPECT_TRUE(RowEquals(block, 1, s10, 1));
        EXPECT_TRUE(RowEquals(block, 2, s10, 2));
        // A full 31-unit name stays in its slot.
        SetCombinedName(names[20], std::u16string(31, u'z'));
        dialog.SelectResultRow(0);
        dialog.Modify(u"remark");
        EXPECT_EQ(NameOf(names[20]), std::u16string(31, u'z'));
        SavePicture(dialog, "combine_lead_result.png");

        dialog.Clear();
        EXPECT_EQ(dialog.LastIndex(), -1);
        EXPECT_EQ(results->rowCount(), 0);
        for (int row = 0; row < 3; ++row) EXPECT_TRUE(cases->item(row, 2)->text().isEmpty());
        // The block pointer taken earlier is still used here: Clear zeroes the samples in place.
        EXPECT_TRUE(std::all_of(block, block + kCombineBlockSamples, [](int16_t v) { return v == 0; }));
        dialog.DispatchEvent(CombineCommand("CombineLeadOkBtn"));  // empty: stays open
        EXPECT_TRUE(dialog.IsRunningModal());
        EXPECT_EQ(dialog.OkFlag(), 0);
        // The same leads were added before, so this also shows that Clear forgets which leads were
        // taken.
        dialog.SelectCaseRow(rowOf[0]);
        dialog.AddLimb();  // every row works again after Clear
        EXPECT_EQ(dialog.LastIndex(), 5);
        dialog.DispatchEvent(CombineCommand("CombineLeadOkBtn"));
    };
    // RunModal blocks, so the steps are queued beforehand and run inside its event loop. The
    // cancel applies when a failed check left the dialog open; after OK it would otherwise replace
    // the result.
    QTimer::singleShot(0, &dialog, [&] {
        exercise();
        if (dialog.IsRunningModal()) dialog.EndDialog(platform::ui::IDCANCEL);
    });
    dialog.RunModal();
    EXPECT_EQ(dialog.OkFlag(), 1);
    EXPECT_EQ(dialog.LastIndex(), 5);
}

// A failed load must leave the earlier selection and source in place, so the good row is loaded
// first and the bad one after it.
TEST(CombineLead, RefusesAnExaminationWithoutARecordFileAndKeepsTheLoadedSource)
{
    CaseStore store;
    CItCaseRecord s10;
    ASSERT_NO_FATAL_FAILURE(leadtools_test::FillS0010(s10, 10000));
    ASSERT_FALSE(store.AddExamination(s10).empty());
    // An examination of the same patient that was registered but never given a file.
    tagECGCheckList check{};
    leadtools_test::SetField(check.PatientNo, u"P-0010");
    const tagDeviceSet none{};
    ASSERT_FALSE(store.session.AddCheck(check, CaseStore::Patient(), none, 0xFFFFFFFFu).empty());

    CItCaseRecord target;
    target.Patient = CaseStore::Patient();
    target.Header.RecordType = EcgRecordType_Ecg;
    char16_t names[kCombineRows][kCombineNameUnits];
    CCombineLeadDlg dialog(&target, names);
    QTimer::singleShot(0, &dialog, [&] {
        // The inner lambda catches the early return of a failed ASSERT, so EndDialog below still
        // runs and RunModal can return.
        [&] {
            ASSERT_EQ(dialog.CaseRowCount(), 2);
            int withFile = -1;
            // Tries both rows, since the list order is not assumed; the row that loads is the one
            // with a file.
            for (int row = 0; row < 2; ++row)
                if (dialog.LoadCaseRow(row)) withFile = row;
            ASSERT_GE(withFile, 0);
            // With two rows, 1 - withFile is the other one.
            const int without = 1 - withFile;
            // The loop may have ended on either row, so the good one is loaded again to fix the
            // starting state.
            ASSERT_TRUE(dialog.LoadCaseRow(withFile));
            EXPECT_FALSE(dialog.LoadCaseRow(without));
            EXPECT_EQ(dialog.SelectedCaseRow(), withFile);
            ASSERT_NE(dialog.Source(), nullptr);
            EXPECT_EQ(dialog.Source()->Wave.SampleCount, s10.Wave.SampleCount);
        }();
        dialog.EndDialog(platform::ui::IDCANCEL);
    });
    dialog.RunModal();
}
