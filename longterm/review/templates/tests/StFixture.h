// Small cases for the ST view tests: a recording file of the wanted length (sparse, all zero
// samples) opened as the case beginning 2023-05-01 10:00:00, and beats, minute records,
// episodes and time-in-band records put straight into the engine's store.
#pragma once

#include <HolterReviewKit.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/IniReadWrite.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>
#include <utility>
#include <vector>

namespace sttest {

// A page that keeps the messages its children send and post.
class MessageLog : public CVelmoraBaseWnd {
public:
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override
    {
        messages.push_back({message, static_cast<int64_t>(wParam), static_cast<int64_t>(lParam)});
        result = 0;
        return true;
    }
    struct Message {
        uint32_t id;
        int64_t wParam;
        int64_t lParam;
    };
    std::vector<Message> messages;
};

// Prints what `open` opens as a preview through the stand-in PDF printer of QUENTA_PRINTER_PDF:
// the PDF's page count (-1 when no preview opened) and whether the previewed page is portrait.
std::pair<int, bool> PrintThroughPreview(const std::filesystem::path& pdf, const std::function<void()>& open);

class StCase : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() /
                 ("st-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // The print frame reads the report settings from the data and ini folders.
        std::string data;
        CEnvSingleton::Instance()->GetFilePath(data);
        if (!data.empty())
            std::filesystem::create_directories(data);
        std::string reportIni;
        if (CIniReadWrite::GetIniFile(reportIni, INI_REPORT) == 0)
            std::filesystem::create_directories(std::filesystem::path(reportIni).parent_path());
        reviewkit::UseScreenDpi96();
        reviewkit::ClearStore();
    }
    void TearDown() override
    {
        reviewkit::CloseCase();
        std::filesystem::remove_all(folder);
    }

    // A recording of `bytes` with `leads` channels at `rate`, opened as an editable case that
    // begins `beginOffsetMs` after 2023-05-01 10:00:00.
    void OpenCaseBytes(int leads, int rate, uint64_t bytes, int64_t beginOffsetMs = 0)
    {
        const std::filesystem::path data = folder / "rec_1.DAT";
        { std::ofstream touch(data, std::ios::binary); }
        std::filesystem::resize_file(data, bytes);
        SRecordInfo record;
        record.SampleRate = rate;
        record.LeadType = leads;
        record.ADGain = 200;
        record.TimeLenth = static_cast<int32_t>(bytes / (2u * leads * rate));
        record.BeginRecordTime = CVelmoraDateTime::AddMilliSecond(reviewkit::BeginTime(), beginOffsetMs);
        record.DataFilePath = data.string();
        reviewkit::OpenForReview(record);
    }
    void OpenCase(int leads, int rate, int64_t seconds)
    {
        OpenCaseBytes(leads, rate, static_cast<uint64_t>(seconds * rate * leads * 2));
    }

    // Beats at the positions with the per-lead ST levels given (the rest 0).
    static void AddBeat(int r, std::vector<int16_t> levels = {})
    {
        tagDecResult beat;
        beat.R = r;
        for (size_t i = 0; i < levels.size() && i < kHolterMaxLeads; ++i)
            beat.STLevel[i] = levels[i];
        CHolterDataManager::GetInstance()->GetQrsRst()->AddKey(r, beat);
    }
    static void AddRegularBeats(int first, int step, int last)
    {
        for (int r = first; r <= last; r += step)
            AddBeat(r);
    }
    // Minute records: the first beat of minute i at `firsts[i]`.
    static void AddMinutes(const std::vector<int>& firsts, int lead = 0, std::vector<int16_t> level = {},
                           std::vector<int16_t> slope = {})
    {
        CHolterVectorData<SHRInfo>* minutes = CHolterDataManager::GetInstance()->GetMinHRInfo();
        for (size_t i = 0; i < firsts.size(); ++i) {
            SHRInfo info;
            info.Position = firsts[i];
            info.MeanHR = 70;
            info.MinHR = 60;
            info.MaxHR = 80;
            if (i < level.size())
                info.STLevel[lead] = level[i];
            if (i < slope.size())
                info.STSlope[lead] = slope[i];
            minutes->Add(info);
        }
    }
    static void AddEpisode(int channel, int type, int begin, int end, int level, int second = 0)
    {
        SSTEvent event;
        event.Type = type;
        event.Begin = begin;
        event.End = end;
        event.STLevel = level;
        event.STBurden = second;
        event.Channel = channel;
        HolterSTEventMap* map = CHolterDataManager::GetInstance()->GetSTEventRst();
        CHolterMapData<SSTEvent>* episodes = nullptr;
        if (!map->FindKey(channel, &episodes)) {
            map->AddKey(channel, CHolterMapData<SSTEvent>());
            map->FindKey(channel, &episodes);
        }
        episodes->AddKey(begin, event);
    }
    // The engine's episodes as (channel, begin, end, level).
    static std::vector<std::vector<int>> Episodes()
    {
        std::vector<std::vector<int>> out;
        HolterSTEventMap* map = CHolterDataManager::GetInstance()->GetSTEventRst();
        CHolterMapData<SSTEvent>* episodes = nullptr;
        for (int c = 0; map->GetAt(c, nullptr, &episodes); ++c) {
            SSTEvent* e = nullptr;
            for (int i = 0; episodes->GetAt(i, nullptr, &e); ++i)
                out.push_back({e->Channel, e->Begin, e->End, e->STLevel});
        }
        return out;
    }
    static void DeliverPosted()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    static int CountColour(const QImage& image, QColor colour)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixelColor(x, y).rgb() == colour.rgb() ? 1 : 0;
        return n;
    }

    std::filesystem::path folder;
};

}  // namespace sttest
