// Device records end to end: an ECG machine on the loopback interface (or on a pseudo-terminal
// standing in for a COM port) sends a stored record made from PTB s0010_re behind its 32-byte
// device id; the request layer's inputs, started through the case-file manager, post it to a
// window of the test's own, which hands it to the manager's intake. Offline the examination lands
// in a local database file, online on the loopback consultation service.
#include <WorkstationBackend/DevicePackets.h>
#include <WorkstationBackend/DeviceReceivers.h>
#include <WorkstationBackend/DeviceRecordMessage.h>
#include <WorkstationBackend/ItSession.h>
#include <WorkstationBackend/LocalDatabase.h>
#include <WorkstationBackend/ThreadPool.h>
#include <WorkstationCases/ItCaseRecord.h>
#include <WorkstationCases/ItMgrFiles.h>
#include <WorkstationCases/ItServerCommunication.h>
#include <WorkstationCommon/LoginUser.h>
#include <WorkstationConfig/SystemSet.h>

#include <platform/Text.h>

#include "BackendTestSupport.h"

#include <LoopbackConsultService.h>
#include <LoopbackPort.h>
#include <Wfdb.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace workstation {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using test::ReadAll;
using test::TempFolder;
using teleconsult::testing::LoopbackConsultService;

// 32 characters without a terminator, with percent signs that must stay text.
constexpr char kDeviceId[] = "DEV-%s%d%n-ABCDEFGHIJKLMNOPQRSTU";
static_assert(sizeof kDeviceId - 1 == kDeviceIdBytes);

template <std::size_t N>
std::u16string IntakeText(const char16_t (&field)[N])
{
    return std::u16string(field, platform::FieldLength(field, N));
}

// A stored record of the first `samples` samples of the twelve standard leads of s0010_re, with
// the measurements and statements a device filled in.
Bytes StoredRecordOfRealRecording(int samples)
{
    wfdb::Header header;
    std::vector<std::vector<int32_t>> signals;
    std::string error;
    if (!wfdb::ReadSignals(fs::path(QUENTA_SHARED_DATA) / "wfdb" / "s0010_re.hea", &header, &signals, &error, 0,
                           samples) ||
        signals.size() < 12) {
        ADD_FAILURE() << error;
        return {};
    }
    CItCaseRecord record;
    record.Header.RecordType = EcgRecordType_Ecg;
    record.Wave.Resolution = uint32_t(header.signals[0].gain);
    record.Wave.SampleRate = uint16_t(header.frequency);
    record.Wave.SampleCount = uint32_t(samples);
    record.Wave.Samples = AllocRecordSamples(uint32_t(12 * samples));
    for (int lead = 0; lead < 12; ++lead)
        for (int i = 0; i < samples; ++i)
            record.Wave.Samples[lead * samples + i] = int16_t(std::clamp(signals[size_t(lead)][size_t(i)], -32768, 32767));
    record.Result.Measurements.Rate = 72;
    record.Result.Measurements.PRInterval = 160;
    record.Result.Measurements.QTInterval = 380;
    record.Result.Measurements.RV5 = 1.5f;
    record.Result.Statements[0].Code = 8108;  // grade 1011
    record.Result.Statements[1].Code = 631;   // grade 1012
    const std::string id = "Z1";
    std::copy(id.begin(), id.end(), record.Check.ApplicationId);
    TempFolder folder;
    if (record.SaveFile(folder.Path() / "device.ECG") != kCaseOk) {
        ADD_FAILURE() << "the stored record cannot be written";
        return {};
    }
    const std::string bytes = ReadAll(folder.Path() / "device.ECG");
    return Bytes(bytes.begin(), bytes.end());
}

// The device's packet: its id, then the record.
Bytes Packet(const Bytes& record)
{
    Bytes packet(kDeviceId, kDeviceId + kDeviceIdBytes);
    packet.insert(packet.end(), record.begin(), record.end());
    return packet;
}

// An "ECG0" frame: its length and type word, then the data.
Bytes Frame(const Bytes& data)
{
    Bytes frame;
    for (uint32_t word : {uint32_t(data.size()), kTypeEcg0})
        for (int i = 0; i < 4; ++i)
            frame.push_back(uint8_t(word >> (8 * i)));
    frame.insert(frame.end(), data.begin(), data.end());
    return frame;
}

// The test's window: takes what the inputs post and hands complete records over on the test's
// thread, as the main window does on its own.
class RecordWindow {
public:
    platform::WindowPoster Poster()
    {
        return [this](uint32_t message, uintptr_t wParam, intptr_t lParam, platform::MessageDrop) {
            std::lock_guard guard(lock_);
            if (lParam == kDeviceRecordComplete && wParam != 0)
                records_.push_back({message, reinterpret_cast<DeviceRecordMessage*>(wParam)});
            changed_.notify_all();
            return true;
        };
    }
    ~RecordWindow()
    {
        for (auto& r : records_)
            FreeDeviceRecordMessage(r.second);
    }
    // Waits for the next complete record and hands it to the manager's intake, then frees it.
    // The intake's result, or -100 when no record came.
    int HandOver(uint32_t expectedMessage)
    {
        std::pair<uint32_t, DeviceRecordMessage*> next{};
        {
            std::unique_lock guard(lock_);
            if (!changed_.wait_for(guard, std::chrono::seconds(60), [&] { return !records_.empty(); }))
                return -100;
            next = records_.front();
            records_.pop_front();
        }
        EXPECT_EQ(next.first, expectedMessage);
        const int result = CItMgrFiles::GetInstance().OnDeviceRecordReceived(next.second->data, next.second->length);
        FreeDeviceRecordMessage(next.second);
        return result;
    }

    // Records posted and not handed over yet.
    std::size_t Waiting()
    {
        std::lock_guard guard(lock_);
        return records_.size();
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<std::pair<uint32_t, DeviceRecordMessage*>> records_;
};

void SendTo(int port, const Bytes& bytes)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(uint16_t(port));
    inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server), 0);
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        ASSERT_GT(n, 0);
        done += size_t(n);
    }
    // The device waits for the workstation to take the record before it hangs up.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::close(fd);
}

// One back end: the loopback service and the client (online) or a local database file (offline).
class IntakeFixture : public ::testing::Test {
protected:
    void Prepare(bool onlineBackEnd)
    {
        ASSERT_GT(CThreadPool::GetInstance().Start(2), 0);
        online = onlineBackEnd;
        session.m_online = online ? 1 : 0;
        if (online) {
            ASSERT_NE(CItServerCommunication::GetInstance().Client(), nullptr) << "libEcgTeleconsult.so beside the test";
            service.EnableStore();
            CItServerCommunication::GetInstance().SetServerAddress(
                platform::Utf8ToUtf16("127.0.0.1:" + std::to_string(service.Port())));
        } else {
            ASSERT_NE(GetLocalStore(), nullptr) << "libLocalStore.so beside the test";
            ASSERT_EQ(GetLocalStore()->OpenDatabase(platform::Utf8ToUtf16((folder.Path() / "local.db").string())), 0);
        }
        CSystemSet& settings = CSystemSet::GetInstance();
        savedWork = settings.DefaultWorkPath;
        fs::create_directories(folder.Path() / "work");
        settings.DefaultWorkPath = (folder.Path() / "work").string();
        settings.Machine_Type = 1;
        settings.NET_PORTID = quentatest::UnusedLoopbackPort();
        CLoginUser::GetInstance().m_user.UserId = 7;
        CLoginUser::GetInstance().m_user.RealName = u"李明";
        CLoginUser::GetInstance().m_user.DepartmentName = u"心电室";
        SetCaseRequests(&session);
        files.SetDeviceReceivers(std::make_unique<CDeviceReceivers>());
    }
    void TearDown() override
    {
        files.SetDeviceReceivers(nullptr);
        SetNetReceiverWindow({});
        SetCaseRequests(nullptr);
        CSystemSet& settings = CSystemSet::GetInstance();
        settings.DefaultWorkPath = savedWork;
        settings.Machine_Type = 0;
        settings.UseGDT = 0;
        settings.COM_Used = 0;
        settings.COM_PORTNO = 0;
        settings.NET_AllowedPeers.clear();
    }

    // The service's operations apart from the client's own sign-in.
    std::vector<std::string> Operations() const
    {
        std::vector<std::string> operations;
        for (const auto& r : service.Requests())
            if (r.operation != "ValidateUser")
                operations.push_back(r.operation);
        return operations;
    }
    int64_t Examinations(const std::u16string& where = u"", const DbParams& params = {}) const
    {
        std::u16string error;
        return GetLocalStore()->QueryCount(u"SELECT count(*) FROM Application" + where, params, &error);
    }

    bool online = true;
    TempFolder folder;
    LoopbackConsultService service;
    CItSession session;
    CItMgrFiles& files = CItMgrFiles::GetInstance();
    RecordWindow window;
    std::string savedWork;
};

class Intake : public IntakeFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override { Prepare(GetParam()); }
};

// What differs from TCP only before the intake, or is read locally, shown on one back end.
class OfflineIntake : public IntakeFixture {
protected:
    void SetUp() override { Prepare(false); }
};

INSTANTIATE_TEST_SUITE_P(BothBackEnds, Intake, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Online" : "Offline"; });

TEST_P(Intake, ARecordOverTcpBecomesACommittedCase)
{
    const Bytes record = StoredRecordOfRealRecording(10000);
    ASSERT_FALSE(record.empty());
    ASSERT_EQ(files.StartNetReceiver(window.Poster()), kReceiverStarted);
    SendTo(CSystemSet::GetInstance().NET_PORTID, Frame(Packet(record)));
    ASSERT_EQ(window.HandOver(kMsgNetDeviceRecord), kRecordTaken);

    // Outside direct mode the special-analysis step leaves the received case current.
    const CItCaseRecord& now = files.CurrentCase();
    EXPECT_EQ(IntakeText(now.Check.DeviceId), u"DEV-%s%d%n-ABCDEFGHIJKLMNOPQRSTU");
    EXPECT_EQ(IntakeText(now.Check.AdviceDoctor), u"李明");
    EXPECT_EQ(IntakeText(now.Check.AdviceDept), u"心电室");
    EXPECT_EQ(IntakeText(now.Check.ReportDoctor), u"");
    EXPECT_EQ(now.Check.EmergencyLevel, 2u);
    EXPECT_EQ(now.Check.State, 1u);
    const std::u16string id = IntakeText(now.Check.ApplicationId);
    ASSERT_FALSE(id.empty());
    EXPECT_NE(id, u"Z1") << "a new examination, not the device's";

    // The stored file holds the samples without the device's measurements.
    const fs::path stored = folder.Path() / "work" / "ECG File" / (platform::Utf16ToUtf8(id) + ".ECG");
    ASSERT_TRUE(fs::exists(stored));
    CItCaseRecord back;
    ASSERT_EQ(back.LoadFile(stored), kCaseOk);
    const tagECGMeasurements zero{};
    EXPECT_EQ(std::memcmp(&back.Result.Measurements, &zero, sizeof zero), 0);
    EXPECT_EQ(back.Wave.SampleCount, 10000u);

    if (online) {
        EXPECT_EQ(Operations(), (std::vector<std::string>{"AddCheck", "CollectComplete", "UploadFile"}));
    } else {
        EXPECT_EQ(Examinations(), 1);
        EXPECT_EQ(Examinations(u" WHERE ApplicationId = ? AND DeviceId = ? AND AdviceDoctor = ? AND State = 1",
                               {id, std::u16string(u"DEV-%s%d%n-ABCDEFGHIJKLMNOPQRSTU"), std::u16string(u"李明")}),
                  1);
    }
}

TEST_P(Intake, UnrecognisedBytesEmptyTheCaseAndSendNothing)
{
    ASSERT_EQ(files.StartNetReceiver(window.Poster()), kReceiverStarted);
    files.CurrentCase().Header.RecordType = EcgRecordType_Vcg;
    Bytes junk(4000);
    for (size_t i = 0; i < junk.size(); ++i)
        junk[i] = uint8_t(i * 7 + 3);
    SendTo(CSystemSet::GetInstance().NET_PORTID, Frame(Packet(junk)));
    ASSERT_EQ(window.HandOver(kMsgNetDeviceRecord), kRecordNotRecognised);
    EXPECT_EQ(files.CurrentCase().Header.RecordType, 0u);
    EXPECT_EQ(files.CurrentCase().Wave.Samples, nullptr);
    // A packet shorter than a device id holds no record.
    const uint8_t shortPacket[5] = {'E', 'C', 'G', '0', 0};
    EXPECT_EQ(files.OnDeviceRecordReceived(shortPacket, sizeof shortPacket), kRecordNotRecognised);
    if (online)
        EXPECT_TRUE(Operations().empty());
    else
        EXPECT_EQ(Examinations(), 0);
}

TEST_F(OfflineIntake, OnlyAllowedPeersReachTheIntake)
{
    const Bytes frame = Frame(Packet(StoredRecordOfRealRecording(2000)));
    CSystemSet& settings = CSystemSet::GetInstance();

    // A list without the loopback host: the workstation closes the connection before reading.
    settings.NET_AllowedPeers = "192.0.2.1, 10.0.0.0/8";
    ASSERT_EQ(files.StartNetReceiver(window.Poster()), kReceiverStarted);
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(uint16_t(settings.NET_PORTID));
    inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server), 0);
    (void)::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL);
    pollfd closed{fd, POLLIN, 0};
    ASSERT_EQ(::poll(&closed, 1, 30000), 1) << "the refused connection stays open";
    uint8_t byte = 0;
    EXPECT_LE(::recv(fd, &byte, 1, 0), 0) << "closed (or reset) without an answer";
    ::close(fd);
    EXPECT_TRUE(WaitForNetReadSteps(10000));
    EXPECT_EQ(window.Waiting(), 0u);
    EXPECT_EQ(Examinations(), 0);

    // A list naming it: the same record is taken.
    files.SetDeviceReceivers(std::make_unique<CDeviceReceivers>());
    settings.NET_AllowedPeers = "192.0.2.1, 127.0.0.1";
    settings.NET_PORTID = quentatest::UnusedLoopbackPort();
    ASSERT_EQ(files.StartNetReceiver(window.Poster()), kReceiverStarted);
    SendTo(settings.NET_PORTID, frame);
    ASSERT_EQ(window.HandOver(kMsgNetDeviceRecord), kRecordTaken);
    EXPECT_EQ(Examinations(), 1);
}

TEST_F(OfflineIntake, AWaitingGdtRequestNamesThePatient)
{
    // A request of the practice system, as GDT 2.10 lines.
    const auto line = [](const std::string& field, const std::string& content) {
        char length[8];
        std::snprintf(length, sizeof length, "%03d", int(field.size() + content.size() + 5));
        return length + field + content + "\r\n";
    };
    std::string body;
    for (auto [field, content] : std::initializer_list<std::pair<std::string, std::string>>{
             {"8315", "EKG"}, {"8316", "EDP"}, {"9206", "2"}, {"9218", "02.10"}, {"3000", "4711"},
             {"3101", "Schmidt"}, {"3102", "Anna"}, {"3103", "23091978"}, {"3110", "2"}})
        body += line(field, content);
    char total[8];
    std::snprintf(total, sizeof total, "%05d", int(body.size() + 13 + 14));
    CSystemSet& settings = CSystemSet::GetInstance();
    settings.UseGDT = 1;
    settings.GDTPath = folder.Path().string();
    std::ofstream(folder.Path() / settings.GDTImport, std::ios::binary) << line("8000", "6302") + line("8100", total) + body;

    const Bytes record = StoredRecordOfRealRecording(5000);
    ASSERT_FALSE(record.empty());
    const Bytes packet = Packet(record);
    ASSERT_EQ(files.OnDeviceRecordReceived(packet.data(), uint32_t(packet.size())), kRecordTaken);
    const CItCaseRecord& now = files.CurrentCase();
    EXPECT_EQ(IntakeText(now.Patient.FirstName), u"Anna");
    EXPECT_EQ(IntakeText(now.Patient.LastName), u"Schmidt");
    EXPECT_EQ(uint32_t(now.Patient.Birthdate >> 32), uint32_t(1978 << 16 | 9 << 8 | 23));
    EXPECT_EQ(Examinations(), 1);
}

TEST(IntakeStart, StartersFollowTheMachineSettings)
{
    CItMgrFiles& files = CItMgrFiles::GetInstance();
    RecordWindow window;
    CSystemSet& settings = CSystemSet::GetInstance();
    // Without the request layer's inputs nothing can start.
    files.SetDeviceReceivers(nullptr);
    EXPECT_EQ(files.StartNetReceiver(window.Poster()), kReceiverFailed);
    EXPECT_EQ(files.StartComReceiver(window.Poster()), kReceiverFailed);
    files.SetDeviceReceivers(std::make_unique<CDeviceReceivers>());
    settings.Machine_Type = 0;
    EXPECT_EQ(files.StartNetReceiver(window.Poster()), kReceiverNotConfigured);
    settings.COM_Used = 1;
    settings.COM_PORTNO = 0;
    EXPECT_EQ(files.StartComReceiver(window.Poster()), kReceiverFailed);
    settings.COM_Used = 0;
    files.SetDeviceReceivers(nullptr);
}

// The ECG machine's end of a serial line: a pseudo-terminal that the COM number maps to.
class SerialDevice {
public:
    explicit SerialDevice(int number) : variable_("QUENTA_COM" + std::to_string(number))
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        grantpt(master_);
        unlockpt(master_);
        setenv(variable_.c_str(), ptsname(master_), 1);
    }
    ~SerialDevice()
    {
        unsetenv(variable_.c_str());
        ::close(master_);
    }
    void Send(const Bytes& bytes)
    {
        for (size_t done = 0; done < bytes.size();) {
            const ssize_t n = ::write(master_, bytes.data() + done, std::min<size_t>(bytes.size() - done, 4096));
            if (n <= 0) {
                pollfd p{master_, POLLOUT, 0};
                ::poll(&p, 1, 100);
                continue;
            }
            done += size_t(n);
        }
    }

private:
    std::string variable_;
    int master_ = -1;
};

TEST_F(OfflineIntake, ASerialRecordReachesTheSameIntake)
{
    constexpr int kCom = 93;
    SerialDevice device(kCom);
    CSystemSet& settings = CSystemSet::GetInstance();
    settings.COM_Used = 1;
    settings.COM_PORTNO = kCom;
    settings.COM_BPM = 115200;
    ASSERT_EQ(files.StartComReceiver(window.Poster()), kReceiverStarted);
    // A serial record is always 191,352 bytes: the id, a stored record and zero fill.
    Bytes packet = Packet(StoredRecordOfRealRecording(5000));
    ASSERT_LE(packet.size(), size_t(kSerialRecordBytes));
    packet.resize(kSerialRecordBytes, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the read thread empties the line first
    device.Send(packet);
    ASSERT_EQ(window.HandOver(kMsgComDeviceRecord), kRecordTaken);
    EXPECT_EQ(IntakeText(files.CurrentCase().Check.DeviceId), u"DEV-%s%d%n-ABCDEFGHIJKLMNOPQRSTU");
    EXPECT_EQ(Examinations(u" WHERE State = 1"), 1);
    files.SetDeviceReceivers(nullptr);  // closes the port before the line goes
    settings.COM_BPM = 115200;
}

}  // namespace
}  // namespace workstation
