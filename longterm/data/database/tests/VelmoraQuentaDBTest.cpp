// A long-term case written into the database file named in the lab settings.
#include <VelmoraDataBase/VelmoraQuentaDB.h>

#include <HolterCases/CaseErrors.h>

#include <EcgCheckList.h>
#include <EcgResult.h>
#include <ISqliteDb.h>

#include <HolterBase/IniReadWrite.h>
#include <HolterBase/VelmoraDateTime.h>

#include <platform/Folders.h>
#include <platform/Library.h>
#include <platform/Text.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

// Checks the database variant against a real store library and a scratch database file, and its
// two conversions without any database. The fixture creates the file and names it in the lab
// settings, so an object built inside a test opens that same file by itself. The fixture's own
// store object then reads back what was written, independently of the object under test. The
// conversion tests need no fixture and compare the packed text and record fields directly.
struct StoreDeleter {
    void operator()(ISqliteDb* db) const
    {
        if (db != nullptr)
            db->Release();
    }
};

// A database file in the data folder, named by "GlobeParam"/"DBFilePath" of the lab settings,
// and an object of the store on it to look inside.
class NetworkDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        path_ = platform::DataFolder() / "network" / "Cases.db";
        std::error_code error;
        // Clears the file of an earlier run, so the row counts start at zero; the error code keeps
        // a missing folder from throwing.
        std::filesystem::remove_all(path_.parent_path(), error);
        std::filesystem::create_directories(path_.parent_path());
        ASSERT_TRUE(library_.Open("LocalStore")) << library_.LastError();
        auto factory = library_.Function<GetDbCtrlFn>("GetDbCtrl");
        ASSERT_NE(factory, nullptr);
        store_.reset(factory());
        // Opening through the store creates the file. It must exist before a test builds its
        // object, because InitDataBase opens existing files only.
        ASSERT_EQ(store_->OpenDatabase(platform::Utf8ToUtf16(path_.string())), 0);
        ASSERT_EQ(CIniReadWrite::SaveString("GlobeParam", "DBFilePath", path_.string(), INI_LAB), 0);
    }

    int64_t Count(const char* sql) { return store_->QueryCount(platform::Utf8ToUtf16(sql), {}, nullptr); }
    std::u16string Text(const char* sql)
    {
        char16_t buffer[4096] = {};
        if (store_->Query(platform::Utf8ToUtf16(sql), {}, nullptr) == 0)
            return u"(failed)";
        const int n = store_->GetText(nullptr, buffer, 4096, nullptr);
        store_->EndQuery();
        return n < 0 ? u"(no row)" : std::u16string(buffer, static_cast<size_t>(n));
    }

    std::filesystem::path path_;
    platform::Library library_;
    // Declared after library_ and so destroyed before it: Release runs code inside the library,
    // which must still be loaded then.
    std::unique_ptr<ISqliteDb, StoreDeleter> store_;
};

// The quotes in the name and the day interval of 15 are there on purpose: one shows that names are
// stored unescaped, the other that the interval is not carried over.
SDiagnosisInfo Case()
{
    SDiagnosisInfo d;
    d.Patient.Name = "Network 'case'";
    d.Patient.Sex = 1;
    d.Patient.Age = 40;
    d.PatientNo = "W-1";
    d.Record.BeginRecordTime = CVelmoraDateTime::StringToTime("2024-06-01 07:00:00");
    d.Record.PaceSwitch = 3;
    d.Record.DayTimeInterval = 15;
    d.Diagnosis1 = "Sinus rhythm";
    return d;
}

// Cuts a fixed-size character field at its used length, so that it compares as a string.
std::u16string Field(const char16_t* field, size_t capacity)
{
    return std::u16string(field, platform::FieldLength(field, capacity));
}

TEST_F(NetworkDatabase, EverySaveMakesANewExamination)
{
    VelmoraQuentaDB db;
    SDiagnosisInfo record = Case();
    ASSERT_EQ(db.SaveDiagnosisInfo(record), CASE_OK);
    // Copied out because the second save overwrites CaseId in the same record.
    const std::u16string first = Field(record.CaseId, 64);
    ASSERT_EQ(first.size(), 36u);
    EXPECT_NE(Field(record.Patient.PatientId, 64), first);
    // The record now carries the ids of the first save; they must not turn this one into an
    // update.
    ASSERT_EQ(db.SaveDiagnosisInfo(record), CASE_OK);
    EXPECT_NE(Field(record.CaseId, 64), first);
    EXPECT_EQ(Count("SELECT count(*) FROM Application"), 2);
    // No escaping in this variant; the packed diagnosis is stored as the result.
    EXPECT_EQ(Count("SELECT count(*) FROM Application WHERE FirstName = 'Network ''case'''"), 2);
    // One day gives a header of 2 x 1 + 1 = 3 characters, and "Sinus rhythm" adds 12, which makes
    // 15.
    EXPECT_EQ(Count("SELECT count(*) FROM StaticEcg WHERE length(Diagnosis) = 15"), 2);
    EXPECT_EQ(Count("SELECT count(*) FROM Application WHERE ValidItem = 0"), 2);
    // Sex as it stands, collect time from the recording's begin.
    EXPECT_EQ(Count("SELECT Sex FROM Application LIMIT 1"), 1);
    // The date fills the upper 32 bits as year, month and day, and the hour stands from bit 16 of
    // the lower half, so 07:00:00 adds 7 << 16.
    EXPECT_EQ(Count("SELECT CollectTime FROM Application LIMIT 1"),
              static_cast<int64_t>((uint64_t{(2024u << 16) | (6u << 8) | 1u} << 32) | (7u << 16)));
}

TEST_F(NetworkDatabase, WithoutAnExistingFileNothingIsStored)
{
    struct Row {
        const char* setting;
    } rows[] = {{"/nonexistent/folder/Cases.db"}, {""}};
    for (const Row& row : rows) {
        // Must come before the object is built, since the constructor reads the setting.
        ASSERT_EQ(CIniReadWrite::SaveString("GlobeParam", "DBFilePath", row.setting, INI_LAB), 0);
        VelmoraQuentaDB db;
        EXPECT_EQ(db.InitDataBase(), 0) << row.setting;
        SDiagnosisInfo record = Case();
        // The store object exists here but has no open database, so the failure comes from the
        // store call and not from the null check.
        EXPECT_EQ(db.SaveDiagnosisInfo(record), CASE_DB_FAILED) << row.setting;
        // A refused path must not leave a new, empty database behind.
        EXPECT_FALSE(std::filesystem::exists(row.setting)) << row.setting;
    }
    VelmoraQuentaDB noStore(nullptr);
    SDiagnosisInfo record = Case();
    EXPECT_EQ(noStore.SaveDiagnosisInfo(record), CASE_DB_FAILED);
    // Counted in the fixture's database, which stays open although the setting no longer names it.
    EXPECT_EQ(Count("SELECT count(*) FROM Application"), 0);
}

TEST(VelmoraQuentaDBConversions, OlderPackedFormPlacesTextsByPosition)
{
    struct Row {
        int days;
        const char16_t* texts[3];
        // An empty string marks a row that must be refused. In the three-day row the header is 7
        // long; the empty second day has start 8 and length 0, and the third day starts at 8 too.
        std::u16string packed;
    } rows[] = {
        {1, {u"Sinus rhythm", u"", u""}, std::u16string{1, 3, 12} + u"Sinus rhythm"},
        {2, {u"AF", u"PVC", u""}, std::u16string{2, 5, 2, 7, 3} + u"AFPVC"},
        {3, {u"A", u"", u"CC"}, std::u16string{3, 7, 1, 8, 0, 8, 2} + u"ACC"},
        {2, {u"A", u"", u""}, u""},  // refused: day 2 without text
    };
    for (const Row& row : rows) {
        SDiagnosisInfo info;
        info.DayCount = row.days;
        info.Diagnosis1 = platform::Utf16ToUtf8(row.texts[0]);
        info.Diagnosis2 = platform::Utf16ToUtf8(row.texts[1]);
        info.Diagnosis3 = platform::Utf16ToUtf8(row.texts[2]);
        tagECGResult result{};
        std::vector<char16_t> text;
        const bool packed = VelmoraQuentaDB::SDiag2ECGRst(info, result, text);
        EXPECT_EQ(packed, !row.packed.empty());
        // A refused row has no buffer to look into, so the checks below would read past an empty
        // vector.
        if (!packed)
            continue;
        ASSERT_EQ(result.Diagnosis, text.data());
        ASSERT_EQ(result.DiagnosisLength, static_cast<int32_t>(row.packed.size()));
        EXPECT_EQ(std::u16string(text.data(), row.packed.size()), row.packed);
        // The closing zero lies just behind the counted length.
        EXPECT_EQ(text.back(), 0);
        // Each text stands where its header says.
        for (int day = 0; day < row.days; ++day)
            EXPECT_EQ(std::u16string(text.data() + text[1 + 2 * day], text[2 + 2 * day]), row.texts[day]);
    }
}

TEST(VelmoraQuentaDBConversions, OlderRecordRules)
{
    SDiagnosisInfo info = Case();
    tagECGCheckList c{};
    tagECGPatient p{};
    tagDeviceSet s{};
    // Differs from the 15 in the case, so an overwritten value would show.
    s.DayTimeInterval = 99;  // not written by this variant
    VelmoraQuentaDB::TransStructA(info, c, p, s);
    EXPECT_EQ(c.Pacemaker, 3);
    EXPECT_NE(c.CollectTime, 0u);
    EXPECT_EQ(s.BeginTime, c.CollectTime);
    EXPECT_EQ(p.Sex, 1);
    EXPECT_EQ(p.Age, 40u);
    EXPECT_EQ(s.DayTimeInterval, 99);
}

} // namespace
