// Small cases for the browser tests: a recording file of the wanted length (sparse, all zero
// samples) opened as the case beginning 2023-05-01 10:00:00, beats put straight into the
// engine's store, and a parent page that keeps the messages the browser sends and posts.
#pragma once

#include <HolterPageParts/DlgShowQrs.h>
#include <HolterPageParts/ReviewCommon.h>
#include <HolterReviewKit.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <QCoreApplication>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <memory>
#include <utility>
#include <vector>

namespace reviewtest {

// A page that takes the browser's messages.
class MessageLog : public CVelmoraBaseWnd {
public:
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override
    {
        messages.push_back({message, static_cast<int64_t>(wParam)});
        lParams.push_back(lParam);
        result = 0;
        return true;
    }
    int Count(uint32_t message) const
    {
        int n = 0;
        for (const auto& m : messages)
            n += m.first == message ? 1 : 0;
        return n;
    }
    std::vector<std::pair<uint32_t, int64_t>> messages;  // message, WPARAM
    std::vector<intptr_t> lParams;
};

struct Beat {
    int r;
    int type;
};

// The type of the stored beat at exactly r; -1 when there is none.
inline int TypeAt(int r)
{
    tagDecResult* beat = nullptr;
    return CHolterDataManager::GetInstance()->GetQrsRst()->FindKey(r, &beat) && beat != nullptr ? beat->TemplateType : -1;
}

// The R positions of the stored beats strictly between a and b.
inline std::vector<int> BeatsBetween(int a, int b)
{
    CHolterMapData<tagDecResult>* beats = CHolterDataManager::GetInstance()->GetQrsRst();
    std::vector<int> out;
    for (int i = 0; i < beats->GetSize(); ++i) {
        tagDecResult* beat = nullptr;
        if (beats->GetAt(i, nullptr, &beat) && beat->R > a && beat->R < b)
            out.push_back(beat->R);
    }
    return out;
}

class SmallCase : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() /
                 ("qrs-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        reviewkit::UseScreenDpi96();
        reviewkit::ClearStore();
        CEnvSingleton::Instance()->SaveShowSpeedAndGain(WAVE_SPEED_25, static_cast<EWaveGain>(-1));
    }
    void TearDown() override
    {
        wave.reset();
        parent.reset();
        reviewkit::CloseCase();
        std::filesystem::remove_all(folder);
    }

    // A recording of `seconds` at `rate` with `leads` channels, opened as an editable case.
    void OpenCase(int leads, int rate, int64_t seconds)
    {
        const std::filesystem::path data = folder / "rec_1.DAT";
        { std::ofstream touch(data, std::ios::binary); }
        std::filesystem::resize_file(data, static_cast<uintmax_t>(seconds * rate * leads * 2));
        SRecordInfo record;
        record.SampleRate = rate;
        record.LeadType = leads;
        record.ADGain = 200;
        record.TimeLenth = static_cast<int32_t>(seconds);
        record.BeginRecordTime = reviewkit::BeginTime();
        record.DataFilePath = data.string();
        reviewkit::OpenForReview(record);
    }

    static void AddBeats(const std::vector<Beat>& beats)
    {
        CHolterMapData<tagDecResult>* store = CHolterDataManager::GetInstance()->GetQrsRst();
        int previous = -1;
        for (const Beat& b : beats) {
            tagDecResult beat;
            beat.R = b.r;
            beat.RR = previous < 0 ? 0 : b.r - previous;
            beat.TemplateType = b.type;
            store->AddKey(b.r, beat);
            previous = b.r;
        }
    }

    // Regular beats every `step` samples from `first` up to `last`.
    static std::vector<Beat> Regular(int first, int step, int last, int type = TEMPLATE_N)
    {
        std::vector<Beat> out;
        for (int r = first; r <= last; r += step)
            out.push_back({r, type});
        return out;
    }

    static std::vector<std::pair<int, int>> StoredBeats()
    {
        CHolterMapData<tagDecResult>* store = CHolterDataManager::GetInstance()->GetQrsRst();
        std::vector<std::pair<int, int>> out;
        for (int i = 0; i < store->GetSize(); ++i) {
            tagDecResult* beat = nullptr;
            if (store->GetAt(i, nullptr, &beat))
                out.emplace_back(beat->R, beat->TemplateType);
        }
        return out;
    }

    // The browser as the panel makes it: a child of the message page, `clientWidth` pixels of
    // client area wide.
    CDlgShowQrs& MakeWave(int clientWidth, int clientHeight = 300)
    {
        wave.reset();
        parent = std::make_unique<MessageLog>();
        wave = std::make_unique<CDlgShowQrs>(parent.get());
        const auto* vertical = wave->findChild<QScrollBar*>(QStringLiteral("scroll_vert"));
        const auto* horizontal = wave->findChild<QScrollBar*>(QStringLiteral("scroll_horz"));
        const int w = clientWidth + (vertical ? vertical->sizeHint().width() : 0);
        const int h = clientHeight + (horizontal ? horizontal->sizeHint().height() : 0);
        parent->resize(w, h);
        wave->resize(w, h);
        wave->OnInitDialog();
        return *wave;
    }

    static void DeliverPosted()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    std::filesystem::path folder;
    std::unique_ptr<MessageLog> parent;
    std::unique_ptr<CDlgShowQrs> wave;
};

}  // namespace reviewtest
