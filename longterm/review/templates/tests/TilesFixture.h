// Small cases for the tile and histogram tests: a recording written for the test (a slow ramp on
// every channel, so that waves have shape) opened as an editable case, beats put straight into
// the engine's store, and a parent window that keeps the messages it receives.
#pragma once

#include <HolterReviewKit.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tilestest {

// A window that takes and keeps window messages.
class MessageLog : public CVelmoraBaseWnd {
public:
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override
    {
        messages.push_back({message, static_cast<int64_t>(wParam), static_cast<int64_t>(lParam)});
        result = 0;
        return true;
    }
    int Count(uint32_t message) const
    {
        int n = 0;
        for (const auto& m : messages)
            n += m.message == message ? 1 : 0;
        return n;
    }
    struct Message {
        uint32_t message;
        int64_t wParam;
        int64_t lParam;
    };
    std::vector<Message> messages;
};

// Delivers what is posted, also what the receivers post on (the edit dialog to its page).
inline void DeliverPosted()
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

class TileCase : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() /
                 ("tiles-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        reviewkit::UseScreenDpi96();
        reviewkit::ClearStore();
        SCfgAna cfg;
        cfg.Channel1 = WAVE_I;
        cfg.Channel2 = WAVE_II;
        CEnvSingleton::Instance()->SaveCfgAna(cfg);
    }
    void TearDown() override
    {
        reviewkit::CloseCase();
        std::filesystem::remove_all(folder);
    }

    // A recording of `leads` channels (three unless given) over `seconds` at `rate`: every
    // channel a ramp of period one second from -100 to 100.
    void OpenCase(int rate, int seconds, int64_t begin = reviewkit::BeginTime(), int leads = 3)
    {
        const std::filesystem::path data = folder / "rec_1.DAT";
        {
            std::ofstream out(data, std::ios::binary);
            std::vector<int16_t> frame(static_cast<size_t>(leads));
            for (int64_t i = 0; i < int64_t{rate} * seconds; ++i) {
                const auto v = static_cast<int16_t>(-100 + (i % rate) * 200 / rate);
                frame.assign(static_cast<size_t>(leads), v);
                out.write(reinterpret_cast<const char*>(frame.data()), static_cast<std::streamsize>(frame.size() * 2));
            }
        }
        SRecordInfo record;
        record.SampleRate = rate;
        record.LeadType = static_cast<int16_t>(leads);
        record.ADGain = 200;
        record.TimeLenth = seconds;
        record.BeginRecordTime = begin;
        record.DataFilePath = data.string();
        reviewkit::OpenForReview(record);
    }

    // Beats at the positions with the types; each beat's RR is the distance to the one before
    // (the first beat's `firstRR`).
    static void AddBeats(const std::vector<std::pair<int, int>>& beats, int firstRR = 0)
    {
        CHolterMapData<tagDecResult>* store = CHolterDataManager::GetInstance()->GetQrsRst();
        int previous = -1;
        for (const auto& [r, type] : beats) {
            tagDecResult beat;
            beat.R = r;
            beat.RR = previous < 0 ? firstRR : r - previous;
            beat.TemplateType = type;
            store->AddKey(r, beat);
            previous = r;
        }
    }
    static std::vector<std::pair<int, int>> Regular(int first, int step, int count, int type = TEMPLATE_N)
    {
        std::vector<std::pair<int, int>> out;
        for (int k = 0; k < count; ++k)
            out.emplace_back(first + k * step, type);
        return out;
    }
    static std::vector<int> Positions(const std::vector<std::pair<int, int>>& beats)
    {
        std::vector<int> out;
        for (const auto& b : beats)
            out.push_back(b.first);
        return out;
    }
    static int TypeAt(int r)
    {
        tagDecResult* beat = nullptr;
        return CHolterDataManager::GetInstance()->GetQrsRst()->FindKey(r, &beat) && beat != nullptr ? beat->TemplateType
                                                                                                : -1;
    }

    std::filesystem::path folder;
};

}  // namespace tilestest
