// The server request layer and the local database preparation, against the real local store.
#include <WorkstationBackend/ItSession.h>
#include <WorkstationBackend/LocalDatabase.h>
#include <WorkstationBackend/ThreadPool.h>
#include <WorkstationCommon/LoginUser.h>
#include <WorkstationCommon/SharedValues.h>

#include <platform/Text.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

namespace workstation {
namespace {

// Records the progress notifications with the thread and worker they came from.
class ProgressLog : public IRequestProgress {
public:
    struct Entry {
        int started;
        std::thread::id thread;
        int worker;
    };
    // Runs on the requesting thread as well as on pool workers, so the list is changed only under
    // the lock.
    void RequestProgress(int started) override
    {
        std::lock_guard guard(lock);
        entries.push_back({started, std::this_thread::get_id(), CThreadPool::GetInstance().CurrentWorkerIndex()});
    }
    std::mutex lock;
    std::vector<Entry> entries;
};

// Each test gets its own session and progress log, but the store, the pool and the logged-in user
// are reached through global accessors and are not reset here. Tests that expect an empty store or
// an idle pool depend on that state at their start.
class RequestLayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: the store must be loaded before the database is opened, and opened
        // before its tables are prepared. A failed assertion in SetUp makes the framework skip the
        // test body, so the tests can use the store without checking it.
        ASSERT_NE(GetLocalStore(), nullptr) << "libLocalStore.so must be in the program folder";
        ASSERT_EQ(OpenLocalDatabase(), 0);
        ASSERT_EQ(InitLocalDatabase(), 0);
        session.m_progress = &progress;
    }
    CItSession session;
    ProgressLog progress;
};

TEST_F(RequestLayer, DatabaseFileIsCreatedInTheDataFolder)
{
    EXPECT_EQ(LocalDatabasePath(), GetFolders().data / "TavrinDB.db");
    EXPECT_TRUE(std::filesystem::exists(LocalDatabasePath()));
}

TEST_F(RequestLayer, OfflineLoginRunsOnAWorkerWhileTheCallerWaits)
{
    ASSERT_GT(CThreadPool::GetInstance().Start(2), 0);
    session.m_online = 0;
    // The apostrophes in the name and password would end a quoted SQL literal early, so this login
    // also checks that such text reaches the store intact.
    ASSERT_EQ(session.Login(u"", u"O'Brien", u"pa'ss"), kRequestOk);  // first login: the first local user
    {
        // The guard has its own block because the logins further down report progress again. If it
        // were still held, those calls would block on the lock.
        std::lock_guard guard(progress.lock);
        ASSERT_EQ(progress.entries.size(), 2u);
        EXPECT_EQ(progress.entries[0].started, 1);  // from the requester, before the wait
        EXPECT_EQ(progress.entries[0].thread, std::this_thread::get_id());
        EXPECT_EQ(progress.entries[1].started, 0);  // from the worker, before the event
        EXPECT_NE(progress.entries[1].thread, std::this_thread::get_id());
        EXPECT_GE(progress.entries[1].worker, 0);
    }
    EXPECT_EQ(CLoginUser::GetInstance().m_user.UserName, u"O'Brien");
    ASSERT_EQ(CLoginUser::GetInstance().m_doctors.size(), 1u);

    struct Case {
        const char16_t* user;
        const char16_t* password;
        // Once a local user exists, an unknown name is refused and not registered as another first
        // user. An empty password is no shortcut either.
        int expected;
    } cases[] = {{u"O'Brien", u"pa'ss", kRequestOk},
                 {u"O'Brien", u"wrong", kRequestFailed},
                 {u"someone", u"pa'ss", kRequestFailed},
                 {u"O'Brien", u"", kRequestFailed}};
    for (const Case& c : cases)
        EXPECT_EQ(session.Login(u"", c.user, c.password), c.expected);
}

TEST_F(RequestLayer, WithoutWorkersLoginFallsBackToTheClientOnTheCallingThread)
{
    // A local user exists, but the pool is not started: nothing can be posted, and the fallback
    // asks the consultation client (here without a server), offline included, never the store.
    tagUserInfo user{};
    std::vector<std::u16string> doctors;
    std::vector<tagDepartmentInfo> departments;
    // This creates the user directly in the store, so the store would accept the same name and
    // password. A failing Login below therefore shows that the store was not asked.
    ASSERT_EQ(GetLocalStore()->LocalLogin(u"local", u"secret", user, doctors, departments), 0);
    for (int online : {0, 1}) {
        session.m_online = online;
        EXPECT_NE(session.Login(u"", u"local", u"secret"), kRequestOk);
    }
    // No notification is sent when posting fails, so a progress display never gets a start without
    // its end on this path.
    EXPECT_TRUE(progress.entries.empty());
    // The direct store call filled only the local user variable, and the failed logins must leave
    // the shared user untouched.
    EXPECT_EQ(CLoginUser::GetInstance().m_user.UserId, 0);
}

TEST_F(RequestLayer, UnknownKindOnlySignalsTheRequester)
{
    ASSERT_GT(CThreadPool::GetInstance().Start(2), 0);
    // An arbitrary start value that shows whether the request wrote a result. Run still returns
    // true, so the caller is released even though no work was done for the kind.
    int result = 12345;
    EXPECT_TRUE(session.Run(99, &result, {}));
    EXPECT_EQ(result, 12345);
    ASSERT_EQ(progress.entries.size(), 1u);  // only the start notification
}

TEST(RequestLayerTexts, ResultCodesAndVersions)
{
    // Codes without a text give -1. The known codes are not contiguous: 7 has no text although 6
    // and 8 do.
    const std::pair<int, int> texts[] = {{0, 142}, {1, 141}, {2, 281}, {3, 282}, {4, 283}, {5, 285},
                                         {6, 288}, {7, -1},  {8, 291}, {12, 286}, {28, 287}, {-1, -1}};
    for (auto [code, id] : texts)
        EXPECT_EQ(ErrorTextId(code), id) << code;

    // The boundary lies at V4.02.0021, which is not newer than itself. The parts are compared as
    // numbers: as plain text, V10 would sort before V4, and V4.2.21 after V4.02.0021. Text that is
    // not a version, such as zzz, counts as newer.
    const std::pair<const char16_t*, bool> versions[] = {
        {u"V4.02.0022", true}, {u"V4.02.0020", false}, {u"", false},       {u"V4.02.0021", false},
        {u"V4.10.0000", true}, {u"V10.00.0000", true}, {u"V4.2.21", false}, {u"zzz", true},
    };
    for (auto [text, newer] : versions)
        EXPECT_EQ(IsNewerClientVersion(text), newer);
}

TEST_F(RequestLayer, OfflinePermissionsAreAppendedAfterExistingOnes)
{
    session.m_online = 0;
    // The 7 is there to show that the call neither clears the list nor puts its own entries in
    // front.
    std::vector<int> permissions{7};
    EXPECT_EQ(session.GetPermissionsList(1, permissions), 0);
    EXPECT_EQ(permissions, (std::vector<int>{7, 1000001, 1000002, 1000003, 1000004, 1000005, 1000006, 1000007,
                                             1000008, 1000009}));
}

TEST_F(RequestLayer, SeedingWritesTheCatalogueOnceAndItsQueriesCount)
{
    ISqliteDb* db = GetLocalStore();
    // Both names are looked up as statistics items after seeding, so the doctors must be stored
    // before SeedStatistics runs.
    for (const char16_t* name : {u"Dr O'Brien", u"Dr Li"})
        ASSERT_EQ(db->ExecuteSql(u"INSERT INTO UserInfo (UserName, RealName) VALUES (?, ?)", {std::u16string(name), std::u16string(name)},
                                 nullptr),
                  1);
    // Three examinations with results: PR 100/150/250, rates 50/70/130, one by each doctor.
    struct Row {
        const char16_t* id;
        int pr, rate, sex;
        const char16_t* doctor;
    } rows[] = {{u"a", 100, 50, 1, u"Dr O'Brien"}, {u"b", 150, 70, 2, u"Dr O'Brien"}, {u"c", 250, 130, 1, u"Dr Li"}};
    for (const Row& r : rows) {
        // The examination and its measurements are separate rows tied together by ApplicationId,
        // so both inserts use the same id.
        ASSERT_EQ(db->ExecuteSql(u"INSERT INTO Application (ApplicationId, PatientId, Sex, CheckItem, State, ReportDoctor)"
                                 u" VALUES (?, 'p', ?, 0, 1, ?)",
                                 {std::u16string(r.id), int64_t{r.sex}, std::u16string(r.doctor)}, nullptr),
                  1);
        ASSERT_EQ(db->ExecuteSql(u"INSERT INTO StaticEcg (ApplicationId, PRInterval, Rate, QTcInterval, QRSAxes, Result)"
                                 u" VALUES (?, ?, ?, 400, 45, x'')",
                                 {std::u16string(r.id), int64_t{r.pr}, int64_t{r.rate}}, nullptr),
                  1);
    }

    ASSERT_EQ(session.SeedStatistics(), 0);
    EXPECT_EQ(db->QueryCount(u"SELECT count(*) FROM StatisticsInfo", {}, nullptr), 7);
    EXPECT_EQ(db->QueryCount(u"SELECT count(*) FROM StatisticsItem", {}, nullptr), 20);
    EXPECT_EQ(db->QueryCount(u"SELECT count(*) FROM StatisticsInfo WHERE BeginTime = '2012-01-01' AND Type = 1", {},
                             nullptr),
              7);
    // Seeding again must succeed and add nothing: the count stays at 20 and does not become 40.
    ASSERT_EQ(session.SeedStatistics(), 0);
    EXPECT_EQ(db->QueryCount(u"SELECT count(*) FROM StatisticsItem", {}, nullptr), 20);

    // Titles in order.
    std::vector<std::u16string> titles;
    ASSERT_EQ(db->Query(u"SELECT Title FROM StatisticsInfo ORDER BY StatisticsInfoId", {}, nullptr), 1);
    // The store object holds the current result set itself, with no separate cursor, so rows are
    // read one at a time and EndQuery comes before the next query.
    for (; db->AtEnd() == 0; db->Next()) {
        char16_t title[16];
        db->GetText(u"Title", title, 16, nullptr);
        titles.emplace_back(title);
    }
    db->EndQuery();
    EXPECT_EQ(titles, (std::vector<std::u16string>{u"457", u"462", u"461", u"460", u"459", u"458", u"465"}));

    // Every item's query runs and counts the fixture.
    const std::pair<const char16_t*, int64_t> expected[] = {
        {u"Dr O'Brien", 2}, {u"Dr Li", 1},          {u"PR < 120", 1}, {u"120 ≤ PR ≤ 200", 1}, {u"PR > 200", 1},
        {u"M", 2},          {u"F", 1},              {u"HR >120", 1},  {u"60 ≤ HR ≤ 120", 1},  {u"HR < 60", 1},
        {u"ECG12", 3},      {u"ECG15", 0},          {u"QTc<320", 0},  {u"320≤QTc≤440", 3},    {u"QRS>90", 0},
    };
    // The counts follow from the three rows: PR 100, 150 and 250 fall one into each range, as do
    // rates 50, 70 and 130. Sex 1, 2, 1 gives two M and one F, and the fixed QTc of 400 puts all
    // three between 320 and 440.
    for (auto [name, count] : expected) {
        ASSERT_EQ(db->Query(u"SELECT ItemSql, ItemParam FROM StatisticsItem WHERE ItemName = ?", {std::u16string(name)},
                            nullptr),
                  1);
        ASSERT_EQ(db->AtEnd(), 0) << platform::Utf16ToUtf8(name);
        // The query text and its parameter are copied into local buffers because they are still
        // needed after EndQuery, when the count runs on the same store.
        char16_t sql[512];
        char16_t param[64];
        db->GetText(u"ItemSql", sql, 512, nullptr);
        // A positive return means the item has a parameter to bind. Otherwise values stays empty
        // and the query runs without one.
        const bool bound = db->GetText(u"ItemParam", param, 64, nullptr) > 0;
        db->EndQuery();
        DbParams values;
        if (bound)
            values.emplace_back(std::u16string(param));
        EXPECT_EQ(db->QueryCount(sql, values, nullptr), count) << platform::Utf16ToUtf8(name);
    }
}

TEST_F(RequestLayer, ConclusionIsStoredOnceWithTheLatestTexts)
{
    tagECGResult result{};
    std::u16string feature = u"first";
    std::u16string diagnosis = u"O'Brien's sign";
    // The result holds bare pointers into the two strings, which must outlive the save.
    result.Feature = feature.data();
    result.Diagnosis = diagnosis.data();
    ASSERT_EQ(session.SaveLocalConclusion(u"app-1", result), 0);
    feature = u"second";
    diagnosis = u"it's 'quoted' twice";
    result.FeatureLength = static_cast<int32_t>(feature.size());
    // Assigning new text can move a string's buffer, so both pointers are taken again before the
    // second save. The old ones might refer to released memory.
    result.Feature = feature.data();
    result.Diagnosis = diagnosis.data();
    ASSERT_EQ(session.SaveLocalConclusion(u"app-1", result), 0);
    ISqliteDb* db = GetLocalStore();
    EXPECT_EQ(db->QueryCount(u"SELECT count(*) FROM GeneralEcg", {}, nullptr), 1);
    // The texts are compared through bound values, so the quotes in the diagnosis must have been
    // stored exactly as given, neither doubled nor dropped.
    EXPECT_EQ(db->QueryCount(u"SELECT count(*) FROM GeneralEcg WHERE Feature = ? AND Diagnosis = ?",
                             {feature, diagnosis}, nullptr),
              1);
}

}  // namespace
}  // namespace workstation
