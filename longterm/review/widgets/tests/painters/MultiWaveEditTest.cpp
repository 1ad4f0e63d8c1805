// The multi-lead painter's beat selection, beat edits, sample range and print region on MIT-BIH
// 100 converted to a long-term recording, with its reference beats in the engine's beat map.
// Edits go through the engine (and the real algorithm library for the prematurity re-check);
// each test looks at the beat map afterwards.
// The WFDB reader first: its field "signals" is a word Qt headers take.
#include "LongTermRecording.h"

#include "PainterSupport.h"

#include <HolterBase/AlgorithmLibrary.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/HolterGlobalParam.h>
#include <HolterCases/PatientManager.h>
#include <HolterContainers.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterResults.h>
#include <HolterWidgets/DrawMultiWave.h>
#include <HolterWidgets/DrawOneWave.h>
#include <platform/ui/DeviceContext.h>

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace platform::ui;

constexpr int kRate = 360;
constexpr int kDpi = 102;  // about 4 pixels per millimetre
constexpr int kWidth = 1004;
constexpr int kHeight = CDrawMultiWave::kLabelBandHeight + 3 * 120;
constexpr int kMinute = 60 * kRate;

// A beat of the map as the tests compare it.
struct StoredBeat {
    int rr = 0;
    int type = 0;
    int channel = 0;
};

std::optional<StoredBeat> Stored(int r)
{
    tagDecResult* beat = nullptr;
    if (!CHolterDataManager::GetInstance()->GetQrsRst()->FindKey(r, &beat))
        return std::nullopt;
    return StoredBeat{beat->RR, beat->TemplateType, beat->Channel};
}

// Sets the automatic-edit setting for the life of the object.
class AutoEdit {
public:
    explicit AutoEdit(int value)
    {
        CEnvSingleton::Instance()->GetCfgAna(m_saved);
        SCfgAna changed = m_saved;
        changed.ApbAutoEdit = value;
        CEnvSingleton::Instance()->SetCfgAna(changed);
    }
    ~AutoEdit() { CEnvSingleton::Instance()->SetCfgAna(m_saved); }
    AutoEdit(const AutoEdit&) = delete;
    AutoEdit& operator=(const AutoEdit&) = delete;

private:
    SCfgAna m_saved;
};

class Record100 : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        holter_base::SetAlgorithmLibraryFolder(VELMORA_ZIP_DIR);
        const fs::path home(std::getenv("XDG_DATA_HOME"));
        fs::create_directories(home);
        recording = new holtertest::LongTermRecording;
        ASSERT_TRUE(holtertest::MakeLongTermRecording("100", home / "100.dat", recording));
        ASSERT_EQ(recording->rate, kRate);
        ASSERT_GT(recording->referenceBeats.size(), 2000u);
    }
    static void TearDownTestSuite()
    {
        delete recording;
        recording = nullptr;
    }
    void TearDown() override
    {
        painter.reset();
        paintertest::ResetResults();
    }

    // Fills the beat map with the reference beats (normal) except those within [dropFrom,
    // dropTo]; `types` gives other types by beat position. RR is the distance to the previous
    // beat kept.
    void Seed(const std::map<int, int>& types = {}, int dropFrom = -1, int dropTo = -2)
    {
        ASSERT_NE(recording, nullptr);
        paintertest::ResetResults();
        int previous = -1;
        for (int64_t r64 : recording->referenceBeats) {
            const int r = static_cast<int>(r64);
            if (r >= dropFrom && r <= dropTo)
                continue;
            const auto type = types.find(r);
            paintertest::AddBeat(r, previous < 0 ? 0 : r - previous, type == types.end() ? TEMPLATE_N : type->second);
            previous = r;
        }
    }

    // A painter of the three leads at `speed` mm/s showing the window from frame `first`.
    void Open(float speed, int first)
    {
        painter = paintertest::ThreeLeadPainter(recording->path.string(), kRate, recording->adGain, kDpi, speed,
                                                RECT{0, 0, kWidth, kHeight});
        Scroll(first);
    }

    void Scroll(int first)
    {
        const double length = static_cast<double>(recording->frames) * 6;
        int begin = -1;
        painter->LoadWaveDataFromFile(begin, (static_cast<double>(first) * 6 + 3) / length, {});
        ASSERT_EQ(begin, first);
        painter->GetOneWave(WAVE_I)->GetWaveData(points);
        beats.clear();
        for (size_t i = 0; i < points.size(); ++i)
            if (points[i].BeatFlag != 0)
                beats.push_back(static_cast<int>(i));
    }

    int X(int index) const { return static_cast<int>(static_cast<float>(index) * painter->GetPixelStep()); }
    int R(int index) const { return points[static_cast<size_t>(index)].BeatPos; }
    int BeatBefore(int r) const
    {
        const auto& all = recording->referenceBeats;
        const auto it = std::lower_bound(all.begin(), all.end(), static_cast<int64_t>(r));
        return it == all.begin() ? -1 : static_cast<int>(*std::prev(it));
    }

    // Clicks at x (in the wave area's first row).
    tagWaveData Click(int x)
    {
        RECT box{};
        tagWaveData hit;
        hit.BeatPos = -7;
        painter->OnLButtonDown(POINT{x, CDrawMultiWave::kLabelBandHeight + 40}, box, hit);
        lastBox = box;
        return hit;
    }

    static holtertest::LongTermRecording* recording;
    std::unique_ptr<CDrawMultiWave> painter;
    SWaveData points;
    std::vector<int> beats;  // point indexes of the first lead's beats
    RECT lastBox{};
};

holtertest::LongTermRecording* Record100::recording = nullptr;

TEST_F(Record100, AClickSnapsOntoTheNearestBeatWithin25Pixels) {
    Seed();
    Open(12.5f, 5 * kMinute);  // about 40 pixels between beats
    ASSERT_GE(beats.size(), 10u);
    // Two neighbouring beats an even number of points apart, away from the window's edges.
    size_t pair = 1;
    while (pair + 2 < beats.size() && (beats[pair + 1] - beats[pair]) % 2 != 0)
        ++pair;
    ASSERT_LT(pair + 2, beats.size());
    const int a = beats[pair], b = beats[pair + 1];
    ASSERT_LE((b - a) / 2, 25);

    struct Case {
        const char* what;
        int x;
        int beat;  // point index expected
    };
    const Case cases[] = {
        {"on the beat", X(a), a},
        {"just after it", X(a) + 3, a},
        {"just before the next", X(b) - 3, b},
        {"exactly between: the later", X(a + (b - a) / 2), b},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const tagWaveData hit = Click(c.x);
        EXPECT_EQ(hit.BeatPos, R(c.beat));
        EXPECT_TRUE(painter->GetIsSelectRWave());
        EXPECT_EQ(painter->GetCurSelPos(), R(c.beat));
        EXPECT_EQ(painter->GetCurSelPointPos(), X(c.beat));
        // The 200 ms box around it: 72 samples at 360 Hz.
        const float spp = painter->GetFlaotSampleRate();
        EXPECT_EQ(lastBox.left, X(c.beat) - static_cast<int>(36 / spp + 0.5f));
        EXPECT_EQ(lastBox.right - lastBox.left, static_cast<int>(72 / spp + 0.5f));
        EXPECT_EQ(lastBox.top, painter->GetWaveArea().top + 25);
        EXPECT_EQ(lastBox.bottom, painter->GetWaveArea().bottom);
        int x = -1;
        EXPECT_TRUE(painter->FindRWave(x, R(c.beat)));
        EXPECT_EQ(x, X(c.beat));
    }
    int x = -1;
    EXPECT_FALSE(painter->FindRWave(x, R(a) + 1));
}

TEST_F(Record100, AClickFarFromEveryBeatDoesNotSnapAndPointZeroIsNeverFoundBackwards) {
    Seed();
    // The window starts on a beat: it lies on point 0. About 80 pixels between beats.
    const int first = static_cast<int>(recording->referenceBeats[400]);
    Open(25.0f, first);
    ASSERT_GE(beats.size(), 4u);
    ASSERT_EQ(beats[0], 0);
    ASSERT_GT(X(beats[1]), 60);

    struct Case {
        const char* what;
        int x;
        bool snapped;
        int selectionX;
        int pos;
    };
    const int middle = (X(beats[1]) + X(beats[2])) / 2;
    const Case cases[] = {
        {"on point 0 itself: found forwards", 0, true, 0, first},
        {"5 px after point 0: the backward search stops at point 1", 5, false, 5, -1},
        {"between two beats 80 px apart", middle, false, middle, -1},
        {"8 px before the second beat", X(beats[1]) - 8, true, X(beats[1]), R(beats[1])},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Click(c.x);
        EXPECT_EQ(painter->GetIsSelectRWave(), c.snapped);
        EXPECT_EQ(painter->GetCurSelPointPos(), c.selectionX);
        EXPECT_EQ(painter->GetCurSelPos(), c.pos);
    }
}

TEST_F(Record100, ArrowKeysSkipBeatsCloserThan100MsAndStopAtTheWindowsEnds) {
    Seed();
    Open(25.0f, 7 * kMinute);
    ASSERT_GE(beats.size(), 8u);
    // 100 ms = 36 samples = 10 points at about 3.59 samples per point.
    const int gap = static_cast<int>(36 / painter->GetFlaotSampleRate() + 0.5f);
    ASSERT_EQ(gap, 10);
    const int b1 = beats[2], b2 = beats[3], b3 = beats[4];

    struct Case {
        const char* what;
        int from;  // selection x
        int left;
        int lands;  // point index
    };
    const Case cases[] = {
        {"right from a beat: the next", X(b1), 0, b2},
        {"right, 8 points before a beat: skipped", X(b2) - 8, 0, b3},
        {"right, 11 points before a beat: taken", X(b2) - 11, 0, b2},
        {"left from a beat: the previous", X(b2), 1, b1},
        {"left, 10 points after a beat: skipped", X(b2) + gap, 1, b1},
        {"left, 11 points after a beat: taken", X(b2) + gap + 1, 1, b2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        painter->SetSelectX(c.from);
        painter->SetIsSelectRWave(false);
        int r = -1;
        EXPECT_TRUE(painter->KeyLeftRightMove(r, nullptr, c.left));
        EXPECT_EQ(r, R(c.lands));
        EXPECT_EQ(painter->GetCurSelPos(), R(c.lands));
        EXPECT_EQ(painter->GetCurSelPointPos(), X(c.lands));
        ASSERT_TRUE(Stored(r).has_value());
    }

    // Walking right visits every later beat, then stops at the window's end.
    painter->SetSelectX(X(beats.front()));
    for (size_t k = 1; k < beats.size(); ++k) {
        int r = -1;
        ASSERT_TRUE(painter->KeyLeftRightMove(r, nullptr, 0)) << k;
        EXPECT_EQ(r, R(beats[k]));
    }
    int r = 12345;
    EXPECT_FALSE(painter->KeyLeftRightMove(r, nullptr, 0));
    EXPECT_EQ(r, 12345);
    EXPECT_EQ(painter->GetCurSelPointPos(), X(static_cast<int>(points.size())));
    EXPECT_TRUE(painter->GetIsSelectRWave());
    EXPECT_EQ(painter->GetCurSelPos(), -1);  // the selection stands on no beat
    // Leftwards it runs to point 0.
    painter->SetSelectX(X(beats.front()));
    EXPECT_FALSE(painter->KeyLeftRightMove(r, nullptr, 1));
    EXPECT_EQ(painter->GetCurSelPointPos(), 0);
    EXPECT_EQ(painter->GetCurSelPos(), -1);
}

TEST_F(Record100, RelabellingChangesTheSelectedBeatAndRechecksItsNeighbourWhenAsked) {
    // The beat after the relabelled one is stored supraventricular: a prematurity re-check
    // around the relabelled beat makes it normal again (its RR is not short).
    struct Case {
        const char* what;
        ETemplateType type;
        int autoEdit;
        int nextType;
    };
    const Case cases[] = {
        {"ventricular, automatic edit off: no re-check", TEMPLATE_V, 0, TEMPLATE_S},
        {"artefact, automatic edit off: re-checked all the same", TEMPLATE_X, 0, TEMPLATE_N},
        {"ventricular, automatic edit on: re-checked", TEMPLATE_V, 1, TEMPLATE_N},
    };
    const int window = 9 * kMinute;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Seed();
        Open(25.0f, window);
        ASSERT_GE(beats.size(), 6u);
        const int target = R(beats[3]), next = R(beats[4]);
        Seed({{next, TEMPLATE_S}});
        Open(25.0f, window);  // a new painter on the new beat map
        AutoEdit setting(c.autoEdit);
        Click(X(beats[3]));
        ASSERT_EQ(painter->GetCurSelPos(), target);
        painter->ModifyRTemplate(c.type);
        ASSERT_TRUE(Stored(target).has_value());
        EXPECT_EQ(Stored(target)->type, c.type);
        EXPECT_EQ(Stored(next)->type, c.nextType);
        EXPECT_EQ(Stored(R(beats[2]))->type, TEMPLATE_N);
    }
}

TEST_F(Record100, RelabellingWorksAcrossAWindowWiderThanItsPointCount) {
    // At 100 mm/s the window shows fewer samples than it has pixel columns: points are spread
    // out and a beat on the right stands at an x beyond the point count.
    Seed();
    Open(100.0f, 11 * kMinute);
    ASSERT_GT(painter->GetPixelStep(), 1.0f);
    const int n = static_cast<int>(points.size());
    ASSERT_LT(n, kWidth);
    // A window with a beat in its last tenth.
    auto right = beats.rend();
    for (int shift = 0; shift < 40 && right == beats.rend(); ++shift) {
        Scroll(11 * kMinute + shift * kRate / 4);
        right = std::find_if(beats.rbegin(), beats.rend(), [&](int i) { return X(i) >= n; });
    }
    ASSERT_NE(right, beats.rend());
    Click(X(*right));
    ASSERT_EQ(painter->GetCurSelPos(), R(*right));
    AutoEdit setting(0);
    painter->ModifyRTemplate(TEMPLATE_V);
    EXPECT_EQ(Stored(R(*right))->type, TEMPLATE_V);
}

TEST_F(Record100, InsertingPlacesTheBeatAtTheSelectionAndSplitsTheRR) {
    const int window = 13 * kMinute;
    SCfgAna ana;
    CEnvSingleton::Instance()->GetCfgAna(ana);
    const int channel = ana.Channel1 & 0xFF;

    struct Case {
        const char* what;
        int dropFrom;  // reference beats left out, relative to the window's first sample
        int dropTo;
        int x;
        bool exact;  // the window has no beat: the position follows from x alone
    };
    const int span = 3600;  // samples in the window, about
    const Case cases[] = {
        {"between two beats on screen", 0, -1, 0, false},
        {"after the last beat on screen, more beats follow", span - 300, span + 50, kWidth - 40, false},
        {"a window without beats, more beats follow", -400, span + 400, 300, true},
        {"a window without beats after the last beat", -400, 1 << 30, 300, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Seed({}, window + c.dropFrom, window + c.dropTo);
        Open(25.0f, window);
        int x = c.x;
        if (c.dropTo < c.dropFrom) {
            ASSERT_GE(beats.size(), 4u);
            x = (X(beats[1]) + X(beats[2])) / 2;
        }
        painter->SetSelectX(x);
        const float spp = painter->GetFlaotSampleRate();
        const int near = window + static_cast<int>(x * spp / painter->GetPixelStep());
        const int before = static_cast<int>(CHolterDataManager::GetInstance()->GetQrsRst()->GetSize());
        const int previous = BeatBefore(near);
        int next = -1;
        CHolterDataManager::GetInstance()->GetQrsRst()->FindAfter(near, &next, nullptr);
        const int nextRR = next < 0 ? 0 : Stored(next)->rr;

        painter->AddTTemplate(TEMPLATE_V);

        ASSERT_EQ(CHolterDataManager::GetInstance()->GetQrsRst()->GetSize(), before + 1);
        int added = -1;
        ASSERT_TRUE(CHolterDataManager::GetInstance()->GetQrsRst()->FindAfter(
            previous < 0 ? near - 2 * kRate : previous, &added, nullptr));
        // Placed from point positions: within a point of the selection, two when the next beat's
        // point is worked out from its RR.
        if (c.exact)
            EXPECT_EQ(added, near);
        else
            EXPECT_LE(std::abs(added - near), 2 * static_cast<int>(std::ceil(spp)) + 1);
        const StoredBeat beat = *Stored(added);
        EXPECT_EQ(beat.type, TEMPLATE_V);
        EXPECT_EQ(beat.channel, channel);
        int kept = -1;  // the beat before the new one in the map
        CHolterDataManager::GetInstance()->GetQrsRst()->FindBefore(added, &kept, nullptr);
        if (next < 0) {
            EXPECT_EQ(beat.rr, added - kept);  // appended after the last beat
        } else {
            EXPECT_EQ(Stored(next)->rr, next - added);
            EXPECT_EQ(beat.rr, nextRR - (next - added));
            EXPECT_EQ(beat.rr, added - kept);  // the split RR adds up
        }
    }
}

TEST_F(Record100, DeletingGivesTheRRToTheNextBeatAndRechecksItWhenAsked) {
    const int window = 17 * kMinute;
    for (int autoEdit : {0, 1}) {
        SCOPED_TRACE(autoEdit);
        Seed();
        Open(25.0f, window);
        ASSERT_GE(beats.size(), 6u);
        const int gone = R(beats[3]), next = R(beats[4]);
        Seed({{next, TEMPLATE_S}});
        Open(25.0f, window);  // a new painter on the new beat map
        const int goneRR = Stored(gone)->rr, nextRR = Stored(next)->rr;
        AutoEdit setting(autoEdit);
        Click(X(beats[3]));
        ASSERT_EQ(painter->GetCurSelPos(), gone);
        painter->DelTemplate();
        EXPECT_FALSE(Stored(gone).has_value());
        EXPECT_EQ(Stored(next)->rr, goneRR + nextRR);
        // A supraventricular beat after a doubled RR is no longer premature once re-checked.
        EXPECT_EQ(Stored(next)->type, autoEdit != 0 ? TEMPLATE_N : TEMPLATE_S);
        EXPECT_FALSE(painter->GetIsSelectRWave());
        EXPECT_EQ(painter->GetCurSelPos(), -1);
    }
}

TEST_F(Record100, EditsWithoutASelectedBeatChangeNothing) {
    Seed();
    Open(25.0f, 19 * kMinute);
    const int count = CHolterDataManager::GetInstance()->GetQrsRst()->GetSize();
    Click((X(beats[1]) + X(beats[2])) / 2 + 1);  // not snapped, but the nearest point is a beat
    int r = 0;
    painter->SetSelectX(X(static_cast<int>(points.size()) - 1));
    painter->KeyLeftRightMove(r, nullptr, 0);  // off the window's end
    painter->ModifyRTemplate(TEMPLATE_V);
    painter->DelTemplate();
    EXPECT_EQ(CHolterDataManager::GetInstance()->GetQrsRst()->GetSize(), count);
    for (int i : beats)
        EXPECT_EQ(Stored(R(i))->type, TEMPLATE_N);
}

TEST_F(Record100, ThePrintRegionIsCentredAndSavedAsAStrip) {
    Seed();
    const int window = 21 * kMinute;
    Open(25.0f, window);
    const double perMM = painter->GetSizePerMM().cx;
    const int spmm = painter->GetSamplesPerMM();
    ASSERT_EQ(spmm, 14);
    const RECT area = painter->GetWaveArea();
    const int centre = (area.left + area.right) / 2;

    // Without a region the strip starts at the centre and is empty.
    EXPECT_EQ(painter->SaveSegment(EVENT_VPB), 0);

    struct Case {
        int samples;
        int width;  // whole millimetres of samples first
    };
    const Case cases[] = {{1800, 514}, {2000, 570}, {13, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.samples);
        const RECT region = painter->SetPrintTotalPoints(c.samples);
        EXPECT_TRUE(painter->GetPrintFlag());
        EXPECT_EQ(region.right - region.left, c.width);
        EXPECT_EQ(region.left, centre - c.width / 2);
        EXPECT_EQ(region.top, area.top);
        EXPECT_EQ(region.bottom, area.bottom);
        EXPECT_EQ(painter->GetBeginDrawPos(), window + static_cast<int>((centre - c.width / 2) * spmm / perMM));
        EXPECT_EQ(painter->SaveSegment(EVENT_SVT), 0);
        painter->ResetAfterPrint();
        EXPECT_FALSE(painter->GetPrintFlag());
        EXPECT_EQ(painter->GetPrintRegion().right - painter->GetPrintRegion().left, 0);
    }

    std::vector<SSegment> saved;
    CHolterDataGetSingleton::GetInstance()->GetSegment(saved, EVENT_VPB);
    ASSERT_EQ(saved.size(), 1u);
    const int start = window + static_cast<int>(centre * spmm / perMM);
    EXPECT_EQ(saved[0].Begin, start);
    EXPECT_EQ(saved[0].End, start);
    CHolterDataGetSingleton::GetInstance()->GetSegment(saved, EVENT_SVT);
    ASSERT_EQ(saved.size(), 3u);
    std::sort(saved.begin(), saved.end(), [](const SSegment& a, const SSegment& b) { return a.End - a.Begin < b.End - b.Begin; });
    const int lengths[] = {13, 1800, 2000};
    for (size_t k = 0; k < saved.size(); ++k) {
        const SSegment& s = saved[k];
        EXPECT_EQ(s.Text, "");
        EXPECT_EQ(s.Type, EVENT_SVT);
        EXPECT_EQ(s.End - s.Begin, lengths[k]);
        EXPECT_GT(s.HeartRate, 40);  // the painter leaves it to the engine, which works it out
        EXPECT_LT(s.HeartRate, 120);
        EXPECT_EQ(s.LayoutWord, 2);
        EXPECT_EQ(s.LayoutValue1, 10);
        EXPECT_EQ(s.LayoutValue2, 8);
        EXPECT_EQ(s.ExactPosition, 1);
        EXPECT_EQ(s.Spare, 0);
    }
}

TEST_F(Record100, TheSampleBandStaysOnItsSamplesWhileTheWindowScrolls) {
    Seed();
    const int window = 23 * kMinute;
    Open(25.0f, window);
    const double perMM = painter->GetSizePerMM().cx;
    const int spmm = painter->GetSamplesPerMM();
    const RECT area = painter->GetWaveArea();
    // Dragged right to left: the band is the same.
    painter->SetSelBeginPos(700);
    painter->SetSelEndPos(200);
    const int s0 = window + static_cast<int>(200 * spmm / perMM), s1 = window + static_cast<int>(700 * spmm / perMM);
    EXPECT_EQ(painter->GetSelEndSample(), s0);
    EXPECT_EQ(painter->GetSelBeginSample(), s1);
    RECT band = painter->GetSelectedBound();
    EXPECT_NEAR(band.left, 200, 1);
    EXPECT_NEAR(band.right, 700, 1);
    EXPECT_EQ(band.top, area.top);
    EXPECT_EQ(band.bottom, area.bottom);

    std::vector<int> inside = {-1};
    painter->GetSelAllRPos(inside);
    std::vector<int> expected;
    for (int64_t r : recording->referenceBeats)
        if (r >= s0 && r <= s1)
            expected.push_back(static_cast<int>(r));
    EXPECT_EQ(inside, expected);
    EXPECT_GE(expected.size(), 4u);

    struct Case {
        const char* what;
        int shift;  // samples the window moves
        int left;
        int right;
    };
    const auto xOf = [&](int s, int begin) { return area.left + static_cast<int>((s - begin) * perMM / spmm); };
    const Case cases[] = {
        {"two seconds on: clipped at the left", 720, area.left, xOf(s1, window + 720)},
        {"one second back", -360, xOf(s0, window - 360), xOf(s1, window - 360)},
        {"ten seconds back: both edges beyond the window's end", -3600, area.right, area.right},
        {"ten seconds on: both before the window", 3600, area.left, area.left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scroll(window + c.shift);
        painter->CalcSelRegion();
        band = painter->GetSelectedBound();
        EXPECT_EQ(band.left, c.left);
        EXPECT_EQ(band.right, c.right);
        painter->GetSelAllRPos(inside);
        EXPECT_EQ(inside, expected);  // the samples, not the pixels, make the selection
    }
}

TEST_F(Record100, TheSelectionIsDrawnAsABoxOnABeatOrALineElsewhere) {
    Seed();
    Open(25.0f, 25 * kMinute);
    ASSERT_GE(beats.size(), 4u);
    const COLORREF pen = RGB(21, 126, 251);
    const int y = painter->GetWaveArea().top + 60;

    Click(X(beats[1]));
    QImage image = paintertest::WhiteImage(kWidth, kHeight);
    {
        DeviceContext dc(&image);
        painter->DrawWave(&dc);
        painter->DrawTemplateInfo(&dc);
        painter->DrawLMouseSelectPos(&dc);
    }
    QDir().mkpath(QString::fromUtf8(QUENTA_ARTEFACTS_DIR));
    image.save((QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/selection100.png")));
    EXPECT_EQ(paintertest::PixelAt(image, lastBox.left, y), pen);
    EXPECT_EQ(paintertest::PixelAt(image, lastBox.right - 1, y), pen);
    EXPECT_NE(paintertest::PixelAt(image, X(beats[1]), painter->GetWaveArea().bottom - 2), pen);

    const int between = (X(beats[1]) + X(beats[2])) / 2;
    Click(between);
    ASSERT_FALSE(painter->GetIsSelectRWave());
    QImage line = paintertest::WhiteImage(kWidth, kHeight);
    {
        DeviceContext dc(&line);
        painter->DrawLMouseSelectPos(&dc);
    }
    EXPECT_EQ(paintertest::PixelAt(line, between, y), pen);
    EXPECT_EQ(paintertest::PixelAt(line, between + 1, y), RGB(255, 255, 255));
    EXPECT_EQ(paintertest::PixelAt(line, lastBox.left, y), RGB(255, 255, 255));
}

}  // namespace
