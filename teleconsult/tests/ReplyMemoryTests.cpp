// Memory the client spends on a long reply. The allocation functions of this executable count the
// bytes live on the calling thread, so a test can see the largest amount the client held while it
// converted a reply (the runtime's own buffers come from malloc and are not counted: its share is
// one copy of the body).
#include "ClientTestSupport.h"
#include "RecordJson.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

thread_local bool t_counting = false;
thread_local long long t_live = 0;
thread_local long long t_peak = 0;

void* Allocate(std::size_t size)
{
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    if (t_counting) {
        t_live += static_cast<long long>(malloc_usable_size(p));
        t_peak = std::max(t_peak, t_live);
    }
    return p;
}

void Release(void* p) noexcept
{
    if (p && t_counting)
        t_live -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}

// Largest number of bytes allocated and not yet released on this thread while `body` runs.
template <typename Body>
long long PeakBytes(Body&& body)
{
    t_live = 0;
    t_peak = 0;
    t_counting = true;
    body();
    t_counting = false;
    return t_peak;
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }

namespace teleconsult::testing {
namespace {

constexpr std::size_t kLongText = 16u << 20;

TEST(TeleconsultReplyMemory, LongJsonTextsAreNotCopiedWhole)
{
    // Each reply holds one 16 MiB text. Before, the parse made two copies of it and the text
    // reader a UTF-16 one twice its size; now no copy of it is made at all.
    struct Case {
        const char* operation;
        std::string json;
    };
    const std::string text(kLongText, 'x');
    const Case cases[] = {
        {"GetResult", "{\"Diagnosis\":\"" + text + "\",\"Rate\":72}"},
        {"GetApplication", "{\"PatientName\":\"" + text + "\",\"Age\":40}"},
        {"GetDepartments", "[{\"DepartmentId\":3,\"DepartmentName\":\"" + text + "\"}]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        ClientFixture fixture(ExchangeLimits{5, 30, 30, 64ull << 20});
        fixture.service.SetAnswer(c.operation, TextAnswer(c.json));
        long long peak = 0;
        if (std::string(c.operation) == "GetResult") {
            std::vector<char16_t> diagnosis(kEcgDiagnosisCapacity);
            tagECGResult result{};
            result.Diagnosis = diagnosis.data();
            peak = PeakBytes([&] { EXPECT_EQ(fixture.client.GetResult(u"A", result), 0); });
            EXPECT_EQ(result.Measurements.Rate, 72);
            EXPECT_EQ(result.DiagnosisLength, kEcgDiagnosisCapacity - 1);
            EXPECT_TRUE(std::u16string(diagnosis.data()) == std::u16string(kEcgDiagnosisCapacity - 1, u'x'));
        } else if (std::string(c.operation) == "GetApplication") {
            ECGCheckListEx check{};
            tagECGPatient patient{};
            tagDeviceSet device{};
            peak = PeakBytes([&] { EXPECT_EQ(fixture.client.GetDetailsAppInfo(u"A", 0, check, patient, device), 0); });
            EXPECT_EQ(patient.Age, 40u);
            EXPECT_EQ(check.PatientName[0], u'x');
        } else {
            std::vector<tagDepartmentInfo> departments;
            peak = PeakBytes([&] { EXPECT_EQ(fixture.client.GetDepartmentList(1, departments), 0); });
            ASSERT_EQ(departments.size(), 1u);
            EXPECT_EQ(departments[0].DepartmentId, 3);
            // A text beyond any real name is cut where the reader cuts over-long texts.
            const std::u16string& name = departments[0].DepartmentName;
            EXPECT_EQ(name.size(), kMaxJsonTextBytes);
            EXPECT_EQ(name.find_first_not_of(u'x'), std::u16string::npos);
        }
        EXPECT_LT(peak, static_cast<long long>(kLongText / 2));
    }
}

}  // namespace
}  // namespace teleconsult::testing
