// HRV.DAT as the data manager writes it: its size for empty data, the header's counts in their
// order, the histogram pairs and series that follow, the day and night records at the end, the
// file replaced whole in the folder of the case's result file, and no file without a folder.
#include <HolterEngine/HolterHRVDataManager.h>
#include <HolterEngine/HolterDataManager.h>

#include "HrvTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Reads little-endian words from the file's bytes; a read past the end fails the test.
class Words {
public:
    explicit Words(std::vector<unsigned char> bytes) : m_bytes(std::move(bytes)) {}
    int32_t At(size_t offset) const
    {
        EXPECT_LE(offset + 4, m_bytes.size());
        if (offset + 4 > m_bytes.size())
            return 0;
        return static_cast<int32_t>(m_bytes[offset] | m_bytes[offset + 1] << 8 | m_bytes[offset + 2] << 16 |
                                    static_cast<uint32_t>(m_bytes[offset + 3]) << 24);
    }
    size_t Size() const { return m_bytes.size(); }
    const std::vector<unsigned char>& Bytes() const { return m_bytes; }

private:
    std::vector<unsigned char> m_bytes;
};

class HrvDataFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset();
        dir = fs::path(std::getenv("XDG_DATA_HOME")) / "hrvdat";
        fs::create_directories(dir / "case");
    }
    void TearDown() override
    {
        Reset();
        enginetest::CloseHrvCase();
    }
    static void Reset()
    {
        CHolterHRVDataManager& m = Data();
        for (HolterHistogram* h : {&m.GetMapNNPeriod(), &m.GetMapNNDiff(), &m.GetMapDayNNPeriod(),
                                   &m.GetMapDayNNDiff(), &m.GetMapNightNNPeriod(), &m.GetMapNightNNDiff(),
                                   &m.GetMapSrtNNPeriod()})
            h->clear();
        for (HolterRRSeries* p : {&m.GetWholeSeries(), &m.GetDaySeries(), &m.GetNightSeries(), &m.GetSrtSeries()})
            for (auto& s : *p)
                s.clear();
        std::memset(&m.GetDayResult(), 0, sizeof(HHRV_Out_Parameter));
        std::memset(&m.GetNightResult(), 0, sizeof(HHRV_Out_Parameter));
        CHolterDataManager::GetInstance()->GetHRVRst()->Clear();
    }
    static CHolterHRVDataManager& Data() { return *CHolterHRVDataManager::GetInstance(); }
    static std::vector<unsigned char> ReadFile(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void OpenCaseWithResultFile(const std::string& rst)
    {
        enginetest::OpenHrvCase(256, 12 * enginetest::kHour);
        SRecordInfo record;
        CPatientManager::GetPatientInInstance()->GetRecordInfo(record);
        record.RstFilePath = rst;
        CPatientManager::GetPatientInInstance()->SetRecordInfo(record);
    }
    fs::path dir;
};

}  // namespace

TEST_F(HrvDataFileTest, EmptyDataIsAHeaderAndTwoRecords)
{
    OpenCaseWithResultFile((dir / "case" / "case.rst").string());
    // An older, longer file is replaced whole.
    std::ofstream(dir / "case" / "HRV.DAT") << std::string(40000, 'x');
    ASSERT_TRUE(Data().WriteLongTimeRst());
    const std::vector<unsigned char> bytes = ReadFile(dir / "case" / "HRV.DAT");
    EXPECT_EQ(bytes.size(), 17964u);
    EXPECT_EQ(bytes, std::vector<unsigned char>(17964, 0));
}

TEST_F(HrvDataFileTest, CountsThenPairsThenSeriesThenRecords)
{
    CHolterHRVDataManager& m = Data();
    m.GetMapNNPeriod() = {{100, 7}, {102, 3}};
    m.GetMapNNDiff() = {{128, 9}};
    m.GetMapNightNNDiff() = {{127, 1}, {129, 2}, {130, 4}};
    m.GetMapSrtNNPeriod() = {{1, 1}};  // the window is not written
    m.GetWholeSeries()[RR_V] = {{800, 600, 10, 20}};
    m.GetWholeSeries()[DIFF_N] = {{5, -5, 30, 40}, {6, -6, 50, 60}};
    m.GetNightSeries()[RR_S] = {{1, 2, 3, 4}};
    m.GetSrtSeries()[RR_N] = {{9, 9, 9, 9}};
    for (int i = 0; i < 3; ++i)
        CHolterDataManager::GetInstance()->GetHRVRst()->Add(HHRV_Out_Parameter{});
    m.GetDayResult().Timedomain.MeanNN = 812.5f;
    m.GetDayResult().Fredomain.AR.PSD[512] = 3.0f;
    m.GetNightResult().Nonlinear.DFA_Lines[7] = -1.5f;

    const Words w(m.LongTimeRstBytes());
    // Histograms whole, day, night (interval, difference); series whole, day, night in the
    // order RR N, RR V, RR S, difference N, V, S; the number of short-term results.
    const int32_t header[25] = {2, 1, 0, 0, 0, 3, 0, 1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 3};
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(w.At(4 * static_cast<size_t>(i)), header[i]) << i;
    const int32_t pairs[] = {100, 7, 102, 3, 128, 9, 127, 1, 129, 2, 130, 4};
    for (size_t i = 0; i < std::size(pairs); ++i)
        EXPECT_EQ(w.At(100 + 4 * i), pairs[i]) << i;
    const size_t series = 100 + 8 * 6;
    const int32_t points[] = {800, 600, 10, 20, 5, -5, 30, 40, 6, -6, 50, 60, 1, 2, 3, 4};
    for (size_t i = 0; i < std::size(points); ++i)
        EXPECT_EQ(w.At(series + 4 * i), points[i]) << i;
    const size_t day = series + 16 * 4;
    ASSERT_EQ(w.Size(), day + 2 * 8932);
    // Each record is the library's record byte for byte, then ten zero words.
    EXPECT_EQ(std::memcmp(w.Bytes().data() + day, &m.GetDayResult(), sizeof(HHRV_Out_Parameter)), 0);
    EXPECT_EQ(std::memcmp(w.Bytes().data() + day + 8932, &m.GetNightResult(), sizeof(HHRV_Out_Parameter)), 0);
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(w.At(day + 8892 + 4 * i), 0);
        EXPECT_EQ(w.At(day + 8932 + 8892 + 4 * i), 0);
    }
    float meanNN = 0;
    std::memcpy(&meanNN, w.Bytes().data() + day, 4);
    EXPECT_EQ(meanNN, 812.5f);
}

TEST_F(HrvDataFileTest, TheFileGoesNextToTheResultFileOrNowhere)
{
    struct Case {
        std::string rst;
        fs::path expected;
    };
    const Case cases[] = {
        {"/data/cases/7/case.rst", "/data/cases/7/HRV.DAT"},
        {"C:\\cases\\7\\case.rst", "C:/cases/7/HRV.DAT"},
        {"case.rst", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CHolterHRVDataManager::LongTimeRstPath(c.rst), c.expected) << c.rst;
    OpenCaseWithResultFile("case.rst");
    EXPECT_FALSE(Data().WriteLongTimeRst());
    OpenCaseWithResultFile((dir / "missing-folder" / "case.rst").string());
    EXPECT_FALSE(Data().WriteLongTimeRst());
}
