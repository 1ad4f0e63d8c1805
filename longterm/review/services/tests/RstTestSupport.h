// Shared pieces of the result-file tests: a temporary case day made the open case, the result
// store filled with at least one record of every kind, and file helpers.
#pragma once

#include <HolterAnalysisManager/HolterAnalyseManager.h>
#include <HolterServices/HolterRstFileReadAndWrite.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataManager.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace rst_test {

// A file's bytes (none when it cannot be read), read in one piece: the test code is compiled
// without optimisation, where a character-wise stream iterator takes seconds on a day's files.
inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& path)
{
    // Opening at the end makes tellg report the file's size. A failed open yields -1 and an empty
    // file 0, and both return no bytes below.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size <= 0)
        return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    // A read that delivers less than the measured size cuts the vector to what arrived, so no zero
    // padding is mistaken for file content.
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    // The old content is dropped, so writing a shorter vector leaves no tail of the former file
    // and an empty one leaves an empty file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Reads four bytes with the lowest first, whatever the machine's own byte order: 10 27 00 00 (hex)
// gives 10000. Nothing checks the range, so offset + 3 must lie inside the vector.
inline int32_t I32At(const std::vector<uint8_t>& b, size_t offset)
{
    // The top byte is widened to unsigned before the shift, because a value of 0x80 or more would
    // shift into the sign bit of an int. The final cast restores the sign: FF FF FF FF gives -1.
    return static_cast<int32_t>(b[offset] | b[offset + 1] << 8 | b[offset + 2] << 16 | static_cast<uint32_t>(b[offset + 3]) << 24);
}

// The counterpart of I32At: -120 is stored as 88 FF FF FF. It overwrites bytes in place and never
// grows the vector, so the four positions must exist.
inline void PutI32At(std::vector<uint8_t>& b, size_t offset, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[offset + static_cast<size_t>(i)] = static_cast<uint8_t>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
}

// Opens the case of `record` through the review's one opening, reading no results (the test
// fills the containers or reads the file itself).
inline void OpenDay(const SRecordInfo& record)
{
    SDiagnosisInfo info;
    info.Record = record;
    holter_view::OpenCaseForReview(info, holter_view::ECaseResults::Leave);
}

// A temporary folder holding the case day x_1.DAT, opened as the case.
class CaseDay : public ::testing::Test {
protected:
    // The order matters: ClearStore uses the store pointer, so that is fetched first, and the
    // store is emptied before the case is opened. The store is one shared instance, and records of
    // an earlier test in the same process would otherwise be seen by this one.
    void SetUp() override
    {
        // The process id and the test name keep test programs running side by side out of each
        // other's folders.
        folder = std::filesystem::temp_directory_path() /
                 ("rst-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an aborted run with the same process id would bring old result files
        // into this test.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        data = folder / "x_1.DAT";
        SRecordInfo record;
        // SetUp only names the data file and does not write it. The two result paths append to the
        // full name, giving x_1.DATRst and x_1.DATRstOrg; Rst() and RstOrg() build the same
        // strings and must change together with them.
        record.DataFilePath = data.string();
        record.RstFilePath = data.string() + "Rst";
        record.RstOrgFilePath = data.string() + "RstOrg";
        store = CHolterDataManager::GetInstance();
        ClearStore();
        OpenDay(record);
        service = CHolterRstFileReadAndWrite::GetInstance();
        service->SetProgressFnCallBack(nullptr);
        CEnvSingleton::Instance()->SetCfgST(SCfgST{});
        CEnvSingleton::Instance()->SetCfgHRV(SCfgHRV{});
    }
    void TearDown() override
    {
        ClearStore();
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path Rst() const { return data.string() + "Rst"; }
    std::filesystem::path RstOrg() const { return data.string() + "RstOrg"; }

    // Needs the store pointer set. A container that FillEverything starts to fill must be emptied
    // here too, or its records reach the next test.
    void ClearStore()
    {
        store->ClearQrsRst();
        store->ClearEventRst();
        store->ClearUserAddEventRst();
        store->ClearUserDelEventRst();
        store->ClearAFEvent();
        store->ClearPaceEventRst();
        store->ClearPacePos();
        store->ClearSTEventRst();
        store->ClearHRTRst();
        store->ClearMaxHRRst();
        store->ClearMinHRRst();
        store->ClearPatientEvent();
        store->ClearSegmentRst();
        store->ClearMinHRInfo();
        store->ClearTIBHourInfo();
        store->ClearHRHourInfo();
        store->ClearTemplateClassify();
        *store->GetOverViewInfo() = SOverViewInfo{};
    }

    // The number of records in all result containers together (0 when every one is empty).
    int StoredRecords()
    {
        // The overview is a single record and not a container, so it adds one only when its beat
        // count is non-zero.
        return store->GetQrsRst()->GetSize() + store->GetEventRst()->GetSize() + store->GetUserAddEventRst()->GetSize() +
               store->GetUserDelEventRst()->GetSize() + store->GetAFEventRst()->GetSize() +
               store->GetPaceEventRst()->GetSize() + store->GetSTEventRst()->GetSize() + store->GetHRTRst()->GetSize() +
               store->GetMaxHRRst()->GetSize() + store->GetMinHRRst()->GetSize() + store->GetPatientEvent()->GetSize() +
               store->GetSementRst()->GetSize() + store->GetMinHRInfo()->GetSize() +
               store->GetTIBHourInfo()->GetSize() + store->GetHRHourInfo()->GetSize() +
               (store->GetOverViewInfo()->Beats != 0 ? 1 : 0);
    }

    // Works for each event type that has these four fields; the remaining fields keep the type's
    // own defaults. The fourth value goes into HeartRate even where a caller passes something that
    // is no rate, such as the 2 of the added event.
    template <typename E>
    static E Event(int32_t type, int32_t begin, int32_t end, int32_t word4)
    {
        E e;
        e.Type = type;
        e.Begin = begin;
        e.End = end;
        e.HeartRate = word4;
        return e;
    }

    // At least one record in every container the result file holds.
    void FillEverything()
    {
        // The beats lie at 1000, 1300 and 1600, and most events below begin or end on one of these
        // positions.
        for (int i = 0; i < 3; ++i) {
            tagDecResult beat;
            beat.R = 1000 + 300 * i;
            beat.RR = 300;
            // The templates are 0, 1 and 19, so the beat at 1600 agrees with the entry for
            // template 19 made further down.
            beat.TemplateType = i == 2 ? 19 : i;
            beat.SubTemplate = i + 1;
            beat.Prematurity = 10 * i;
            beat.Channel = static_cast<uint8_t>(i + 1);
            beat.QT = 400 + i;
            beat.QTc = 410 + i;
            beat.QTd = 20 + i;
            for (int k = 0; k < kHolterMaxLeads; ++k) {
                // Each lead of each beat gets its own value, so leads or beats that are mixed up
                // show in a comparison: lead 2 of the second beat has level -13 and slope 5.
                beat.STLevel[k] = static_cast<int16_t>(-k * 7 + i);
                beat.STSlope[k] = static_cast<int16_t>(k * 3 - i);
            }
            store->GetQrsRst()->AddKey(beat.R, beat);
        }
        CHolterVectorData<SPVCEvent> pvc;
        SPVCEvent e = Event<SPVCEvent>(10, 1300, 1300, 75);
        e.Extra = 1;
        pvc.Add(e);
        // The same object is added again at another position, so both events carry Extra 1.
        e.Begin = e.End = 1600;
        pvc.Add(e);
        store->GetEventRst()->AddKey(10, pvc);
        CHolterVectorData<SPVCEvent> custom;
        custom.Add(Event<SPVCEvent>(203, 1000, 1600, 80));
        store->GetEventRst()->AddKey(203, custom);
        CHolterVectorData<SEvent> deleted;
        deleted.Add(Event<SEvent>(10, 1300, 1300, 75));  // also analysed: written twice
        store->GetUserDelEventRst()->AddKey(10, deleted);
        CHolterVectorData<SEvent> added;
        added.Add(Event<SEvent>(1, 1000, 1300, 2));
        store->GetUserAddEventRst()->AddKey(1, added);
        store->GetAFEventRst()->AddKey(5000, Event<SPVCEvent>(20, 5000, 9000, 1));
        store->GetPaceEventRst()->AddKey(1300, Event<SPVCEvent>(61, 1300, 1300, 0));
        // Channels 0 and 2 leave a gap, so a channel number cannot be confused with a place in the
        // list. The outer key is the channel and the inner key the begin, 2000 and 2002.
        for (int channel : {0, 2}) {
            CHolterMapData<SSTEvent> inner;
            SSTEvent st = Event<SSTEvent>(31, 2000 + channel, 9000, 70);
            st.STLevel = -120;
            st.STBurden = 3456;
            st.Channel = channel;
            inner.AddKey(st.Begin, st);
            store->GetSTEventRst()->AddKey(channel, inner);
        }
        SHRTResult hrt;
        hrt.R = 1300;
        hrt.TurbulenceOnset = -2500;
        // One point of the curve is set; the others keep their defaults.
        hrt.RRCurve[5] = 800;
        hrt.SlopeFirst = 3.5f;
        hrt.SlopeThird = 7;
        store->GetHRTRst()->AddKey(hrt.R, hrt);
        SHREvent fast = Event<SHREvent>(50, 1000, 1600, 140);
        fast.Marked = 1;
        store->GetMaxHRRst()->Add(fast);
        store->GetMinHRRst()->Add(Event<SHREvent>(51, 1300, 1900, 45));
        store->GetPatientEvent()->AddKey(1300, Event<SEvent>(100, 1300, 1300, 0));
        CHolterVectorData<SSegment> strips;
        SSegment strip;
        strip.Type = 10;
        strip.Begin = 1000;
        strip.End = 2000;
        strip.HeartRate = 75;
        strip.ExactPosition = 1;
        strips.Add(strip);
        store->GetSementRst()->AddKey(10, strips);
        for (int m = 0; m < 2; ++m) {
            SHRInfo minute;
            // The two records lie at 1000 and 8680 with mean rates 70 and 71, which tells them
            // apart after reading back.
            minute.Position = 1000 + m * 7680;
            minute.MeanHR = 70 + m;
            minute.MinHR = 60;
            minute.MaxHR = 90;
            minute.Beats = 70;
            // The maximum lies below the minimum, so the pair describes no real QT range and must
            // still come back unchanged.
            minute.MaxQT = -1;
            minute.MinQT = 10000;
            minute.STLevel[3] = -30;
            minute.STSlope[11] = 12;
            store->GetMinHRInfo()->Add(minute);
        }
        STIBHourInfo tib;
        tib.Position = 1000;
        tib.Burden[2] = 999;
        store->GetTIBHourInfo()->Add(tib);
        SHourHRInfo hour;
        hour.Position = 1000;
        hour.Beats = 4000;
        hour.STLevel[0] = -5;
        store->GetHRHourInfo()->Add(hour);
        // Matches the three beats added above and makes StoredRecords count the overview.
        store->GetOverViewInfo()->Beats = 3;
        store->GetOverViewInfo()->NormalPercent = 33.3f;
        CHolterSetData<int> classBeats;
        classBeats.Add(1600);
        store->GetTemplateClassify()->AddKey(19, classBeats);
        store->GetTemplateClassify()->AddKey(17, classBeats);
        // These names go into the environment singleton and not into the store, so ClearStore does
        // not touch them.
        CEnvSingleton::Instance()->SetCustomTemplate({{1, "Fusion(U1)"}, {99, "Unused99"}});
        CEnvSingleton::Instance()->SetCustomEvent({{3, "Fast run(U3)"}, {4, "Other(U4)"}});
    }

    std::filesystem::path folder;
    std::filesystem::path data;
    // Both pointers refer to shared instances which the fixture does not own; TearDown empties the
    // store but deletes neither.
    CHolterDataManager* store = nullptr;
    CHolterRstFileReadAndWrite* service = nullptr;
};

}  // namespace rst_test
