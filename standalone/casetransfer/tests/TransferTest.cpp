// The case transfer over loopback with the real server on its fixed port: sends queued on the
// long-term pool, files received by the server and announced to a real Qt window (offscreen)
// through the platform's window poster, and raw peers that speak the wire format badly.
#include <VelmoraSocket/VelmoraSocketDemo.h>

#include "TransferServer.h"

#include <HolterBase/ThreadManager.h>

#include <platform/Folders.h>
#include <platform/Ini.h>
#include <platform/Text.h>
#include <platform/ui/HostWindow.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct TtMessage {
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
    std::string path;   // 1338: the stored file
    int32_t kind = 0;   // 1338: the record's kind
    std::string caseId; // 1338: the record's identifier
};

// A host window of the kind a program would give: it lists what arrives and frees 1338's block.
class TtWindow : public QWidget, public platform::ui::WindowMessageTarget {
public:
    TtWindow()
    {
        auto* layout = new QVBoxLayout(this);
        label_ = new QLabel(this);
        layout->addWidget(label_);
        resize(640, 200);
        show();
    }
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override
    {
        TtMessage m{message, wParam, lParam, {}, 0, {}};
        if (message == kCaseTransferReceivedMessage) {
            const auto* path = reinterpret_cast<const char16_t*>(wParam);
            const auto* record = reinterpret_cast<const SReceivedFile*>(lParam);
            m.path = platform::Utf16ToUtf8(path);
            m.kind = record->Kind;
            m.caseId = std::string(record->CaseId, strnlen(record->CaseId, sizeof record->CaseId));
            FreeReceivedFileMessage(wParam);
            label_->setText(label_->text() + QString::fromStdString("1338 kind " + std::to_string(m.kind) + ": " + m.path + "\n"));
        } else {
            label_->setText(label_->text() + QString("%1 %2 %3\n").arg(message).arg(wParam).arg(lParam));
        }
        received.push_back(m);
        result = 0;
        return true;
    }
    std::vector<TtMessage> Of(uint32_t message) const
    {
        std::vector<TtMessage> out;
        for (const TtMessage& m : received)
            if (m.message == message)
                out.push_back(m);
        return out;
    }
    std::vector<TtMessage> received;

private:
    QLabel* label_;
};

bool TtWaitUntil(const std::function<bool()>& done, int timeoutMs = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Lets queued messages arrive for a while (to see that nothing more comes).
void TtSettle(int ms = 300)
{
    TtWaitUntil([] { return false; }, ms);
}

std::string TtRead(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string TtRandomBytes(std::size_t size, uint32_t seed)
{
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i + 4 <= size; i += 4) {
        const uint32_t v = random();
        std::memcpy(bytes.data() + i, &v, 4);
    }
    return bytes;
}

void TtWrite(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The received folder of the default settings.
fs::path TtReceived()
{
    return platform::DataFolder() / "Received";
}

// Every entry of the received folder of an identifier, hidden temporary files included.
std::vector<std::string> TtEntries(const std::string& caseId)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(TtReceived() / caseId, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string TtHeader(int32_t length, int32_t kind, const std::string& id, bool terminate = true)
{
    std::string header(40, '\0');
    std::memcpy(header.data(), &length, 4);
    std::memcpy(header.data() + 4, &kind, 4);
    std::memcpy(header.data() + 8, id.data(), std::min<std::size_t>(id.size(), 32));
    if (!terminate)
        std::memset(header.data() + 8 + id.size(), 'x', 32 - id.size());
    return header;
}

// A raw peer of the server.
class TtPeer {
public:
    TtPeer()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(kCaseTransferPort);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~TtPeer() { Close(); }
    bool Connected() const { return connected_; }
    bool Send(const std::string& bytes)
    {
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // Whether the server closes the connection within the time (reads and drops anything).
    bool ClosedByServer(int timeoutMs = 5000)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < timeoutMs) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0) {
                char b[64];
                const ssize_t n = ::recv(fd_, b, sizeof b, 0);
                if (n <= 0)
                    return true;
            }
            QCoreApplication::processEvents();
        }
        return false;
    }
    void Close()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
    bool connected_ = false;
};

// The name a thread of this process carries (its comm), "" when it cannot be read.
std::string TtThreadName(const std::string& task)
{
    std::ifstream in("/proc/self/task/" + task + "/comm");
    std::string name;
    std::getline(in, name);
    return name;
}

// The case transfer's own threads in this process: the server names its accept thread
// "transfer-accept" and each peer thread "transfer-peer". The libraries under the window kit start
// threads of their own at times of their choosing, some with the program's name; they are not
// counted.
int TtThreadCount(bool peersOnly = false)
{
    int count = 0;
    if (DIR* dir = ::opendir("/proc/self/task")) {
        while (const dirent* entry = ::readdir(dir)) {
            if (entry->d_name[0] == '.') continue;
            const std::string name = TtThreadName(entry->d_name);
            if ((name == "transfer-accept" && !peersOnly) || name == "transfer-peer") ++count;
        }
        ::closedir(dir);
    }
    return count;
}

// The case transfer's port is fixed: the sender and the receiving server both use
// kCaseTransferPort. Two runs of these tests on one machine (two build trees, two people) would
// meet on it, each one's sends reaching the other's server. Each test program holds a lock file
// of the port while it runs, and a test starts only once the port is free; when something else
// keeps it, the test fails and names what holds it.
constexpr const char* kTtPortLockPath = "/tmp/quenta-case-transfer-port.lock";
constexpr int kTtPortLockWaitMs = 240000;  // another program's longest test takes about 35 s
constexpr int kTtPortFreeWaitMs = 60000;

// Who listens on the port: "pid 123 (/path/to/program)" for each process found, from the
// kernel's socket tables and the processes' open descriptors.
std::string TtPortHolder()
{
    std::vector<std::string> sockets;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream in(table);
        std::string line;
        std::getline(in, line);  // the column heads
        while (std::getline(in, line)) {
            // sl local rem st tx:rx tr:when retrnsmt uid timeout inode
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
            fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
            const std::size_t colon = local.rfind(':');
            if (state == "0A" && colon != std::string::npos &&
                std::strtoul(local.c_str() + colon + 1, nullptr, 16) == kCaseTransferPort)
                sockets.push_back("socket:[" + inode + "]");
        }
    }
    if (sockets.empty())
        return "a socket that is not listening (no listener on the port was found)";
    std::string holders;
    std::error_code error;
    for (const auto& process : fs::directory_iterator("/proc", error)) {
        const std::string pid = process.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::error_code fdError;
        for (const auto& fd : fs::directory_iterator(process.path() / "fd", fdError)) {
            std::error_code linkError;
            const std::string target = fs::read_symlink(fd.path(), linkError).string();
            if (std::find(sockets.begin(), sockets.end(), target) == sockets.end())
                continue;
            const std::string command = TtRead(process.path() / "cmdline");
            holders += (holders.empty() ? "" : ", ") + ("pid " + pid + " (" + command.substr(0, command.find('\0')) + ")");
            break;
        }
    }
    return holders.empty() ? "a process this user cannot inspect" : holders;
}

// Binds the TCP socket `fd` to `address` (host order) on the case transfer's port, as the server
// binds (an address may be taken again at once).
bool TtBindToPort(int fd, uint32_t address)
{
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(kCaseTransferPort);
    a.sin_addr.s_addr = htonl(address);
    return ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
}

// Whether a server could listen on the port now (bound as the server binds it, then let go).
bool TtPortFree()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const bool free = TtBindToPort(fd, INADDR_ANY);
    ::close(fd);
    return free;
}

// The failure text for a port that is not free.
std::string TtPortHeld()
{
    return "TCP port " + std::to_string(kCaseTransferPort) + ", the case transfer's fixed port, is held on this machine by " +
           TtPortHolder() + "; these tests listen on it and connect to it and need it free";
}

// Waits until `done` or the time is up, polling.
bool TtPollUntil(const std::function<bool()>& done, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

class TransferTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        portLock_ = ::open(kTtPortLockPath, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        portLockError_ = portLock_ < 0 ? errno : 0;
        if (portLock_ >= 0) {
            ::fchmod(portLock_, 0666);  // other users' runs take it too
            portLocked_ = TtPollUntil([] { return ::flock(portLock_, LOCK_EX | LOCK_NB) == 0; }, kTtPortLockWaitMs);
        }
        CThreadManager::GetInstance()->RunThreadPool(4);
    }
    static void TearDownTestSuite()
    {
        CThreadManager::GetInstance()->QuitThreadPool();
        if (portLock_ >= 0)
            ::close(portLock_);  // lets the lock go
        portLock_ = -1;
        portLocked_ = false;
    }

    void SetUp() override
    {
        ASSERT_TRUE(portLocked_) << "the lock of the case transfer's port, " << kTtPortLockPath << ", was not had within "
                                 << kTtPortLockWaitMs / 1000 << " s: " << (portLock_ < 0 ? std::strerror(portLockError_) : "another run of these tests holds it")
                                 << "; " << (TtPortFree() ? "the port itself is free" : TtPortHeld());
        ASSERT_TRUE(TtPollUntil(TtPortFree, kTtPortFreeWaitMs)) << TtPortHeld() << " (waited " << kTtPortFreeWaitMs / 1000 << " s)";
        folder_ = fs::temp_directory_path() / ("quenta-transfer-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        demo_.SetIP("127.0.0.1");
        demo_.SetWndHandle(platform::ui::MakeWindowPoster(&progress_));
        demo_.SetMainWndHandle(platform::ui::MakeWindowPoster(&main_));
    }
    void TearDown() override
    {
        demo_.StopServer();
        demo_.SetWndHandle({});
        demo_.SetMainWndHandle({});
        fs::remove_all(folder_);
    }

    SDiagnosisInfo CaseIn(const std::string& id, int16_t pace)
    {
        SDiagnosisInfo c;
        c.PatientNo = id;
        c.Patient.Name = "王五";
        c.Record.DataFilePath = (folder_ / "data.dat").string();
        c.Record.RstFilePath = (folder_ / "case.rst").string();
        c.Record.PaceSwitch = pace;
        return c;
    }

    void SaveGrab(const char* name)
    {
        fs::create_directories(CASETRANSFER_ARTEFACTS);
        main_.grab().save(QString::fromStdString((fs::path(CASETRANSFER_ARTEFACTS) / name).string()));
    }

    static inline int portLock_ = -1;
    static inline int portLockError_ = 0;
    static inline bool portLocked_ = false;
    fs::path folder_;
    CVelmoraSocketDemo& demo_ = *CVelmoraSocketDemo::GetInstance();
    TtWindow progress_;
    TtWindow main_;
};

// A queued send of a case: the files arrive as sent, the window hears of each, and the data file
// reports 40, 80 and 100 percent.
TEST_F(TransferTest, QueuedSendsStoreByteIdenticalFilesAndAnnounceEach)
{
    struct Case {
        const char* id;
        int16_t pace;
        bool report;
        std::vector<int32_t> kinds;
    };
    const Case cases[] = {
        {"0007", 1, false, {1, 2, 3}},
        {"0008", 0, false, {1, 2}},
        {"0009", 0, true, {1, 4}},
    };
    ASSERT_EQ(demo_.StartServer(), 1) << TtPortHeld();
    const std::string data = TtRandomBytes(5 * 1024 * 1024, 1);
    TtWrite(folder_ / "data.dat", data);
    TtWrite(folder_ / "VELMORAPACE.DAT", TtRandomBytes(4000, 2));
    TtWrite(folder_ / "case.rst", TtRandomBytes(70001, 3));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        progress_.received.clear();
        main_.received.clear();
        SDiagnosisInfo info = CaseIn(c.id, c.pace);
        if (c.report)
            demo_.BeginSendAnaRst(info);
        else
            demo_.BeginSendData(info);
        ASSERT_TRUE(TtWaitUntil([&] {
            return !progress_.Of(kCaseTransferDoneMessage).empty() && main_.Of(kCaseTransferReceivedMessage).size() >= c.kinds.size();
        }));
        TtSettle();
        EXPECT_EQ(progress_.Of(kCaseTransferDoneMessage)[0].lParam, c.report ? 4 : 1);
        EXPECT_TRUE(progress_.Of(kCaseTransferFailedMessage).empty());
        const auto stored = main_.Of(kCaseTransferReceivedMessage);
        ASSERT_EQ(stored.size(), c.kinds.size());
        const std::map<int32_t, fs::path> sentFiles = {{1, folder_ / "PatientInfo.DAT"}, {2, folder_ / "data.dat"},
                                                       {3, folder_ / "VELMORAPACE.DAT"}, {4, folder_ / "case.rst"}};
        for (std::size_t i = 0; i < stored.size(); ++i) {
            EXPECT_EQ(stored[i].kind, c.kinds[i]);
            EXPECT_EQ(stored[i].caseId, c.id);
            EXPECT_EQ(fs::path(stored[i].path).parent_path(), TtReceived() / c.id);
            EXPECT_EQ(fs::path(stored[i].path).filename().string().back(), static_cast<char>('0' + c.kinds[i]));
            EXPECT_TRUE(TtRead(stored[i].path) == TtRead(sentFiles.at(c.kinds[i]))) << "kind " << c.kinds[i] << " differs";
        }
        EXPECT_EQ(TtEntries(c.id).size(), c.kinds.size()) << "no temporary file is left";
        // The receiving host reads the patient file back into a case.
        SDiagnosisInfo back;
        ASSERT_EQ(demo_.GetPatientInfo(stored[0].path, back), 1);
        EXPECT_EQ(back.PatientNo, c.id);
        EXPECT_EQ(back.Patient.Name, "王五");
        if (!c.report) {
            std::vector<uintptr_t> percents;
            for (const TtMessage& m : progress_.Of(kCaseTransferProgressMessage))
                if (m.lParam == kCaseFileData)
                    percents.push_back(m.wParam);
            EXPECT_EQ(percents, (std::vector<uintptr_t>{40, 80, 100}));
        }
    }
    SaveGrab("received.png");
}

TEST_F(TransferTest, SixtyFourMebibyteFileArrivesWhole)
{
    ASSERT_EQ(demo_.StartServer(), 1) << TtPortHeld();
    TtWrite(folder_ / "case.rst", TtRandomBytes(64 * 1024 * 1024, 4));
    SDiagnosisInfo info = CaseIn("big", 0);
    EXPECT_EQ(demo_.SendReport(info), kSendDone);
    ASSERT_TRUE(TtWaitUntil([&] { return main_.Of(kCaseTransferReceivedMessage).size() == 2; }, 60000));
    const auto stored = main_.Of(kCaseTransferReceivedMessage);
    EXPECT_TRUE(TtRead(stored[1].path) == TtRead(folder_ / "case.rst"));
    // 32 blocks of 2 MB: a report each time the percent has grown by more than 10.
    std::vector<uintptr_t> percents;
    for (const TtMessage& m : progress_.Of(kCaseTransferProgressMessage))
        if (m.lParam == kCaseFileResult)
            percents.push_back(m.wParam);
    EXPECT_EQ(percents, (std::vector<uintptr_t>{12, 25, 37, 50, 62, 75, 87, 100}));
}

// Raw peers: what a peer sends and what the server must store (by kind, in order) and whether it
// must close the connection.
TEST_F(TransferTest, ServerStoresWhatArrivesWholeAndRefusesWhatIsUnsafe)
{
    const std::string body = TtRandomBytes(3000, 5);
    struct Case {
        const char* what;
        std::string id;
        std::vector<std::string> parts;  // sent one after the other with a pause between
        std::vector<int32_t> storedKinds;
        bool closedByServer;
    };
    const std::vector<Case> cases = {
        {"two files of one kind over one connection within a second", "two",
         {TtHeader(3000, 1, "two") + body + TtHeader(5, 1, "two") + "hello"}, {1, 1}, false},
        {"header in two parts with a pause", "split",
         {TtHeader(3000, 2, "split").substr(0, 17), TtHeader(3000, 2, "split").substr(17) + body}, {2}, false},
        {"an empty file", "empty", {TtHeader(0, 4, "empty")}, {4}, false},
        {"identifier of the workstation's log folder", "logout", {TtHeader(5, 1, "logout") + "hello"}, {1}, false},
        {"identifier in the legacy code page", "病例七", {TtHeader(5, 1, platform::Utf8ToLegacy("病例七")) + "hello"}, {1}, false},
        {"identifier ..", "..", {TtHeader(5, 1, "..") + "hello"}, {}, true},
        {"identifier a/b", "a", {TtHeader(5, 1, "a/b") + "hello"}, {}, true},
        {"identifier with a colon", "c:d", {TtHeader(5, 1, "c:d") + "hello"}, {}, true},
        {"identifier without NUL", "nonul", {TtHeader(5, 1, "nonul", false) + "hello"}, {}, true},
        {"identifier with a control character", "tab", {TtHeader(5, 1, "tab\tx") + "hello"}, {}, true},
        {"identifier not in the code page", "bad", {TtHeader(5, 1, "\x81\x20") + "hello"}, {}, true},
        {"empty identifier", "", {TtHeader(5, 1, "") + "hello"}, {}, true},
        {"negative length", "neg", {TtHeader(-5, 1, "neg") + "hello"}, {}, true},
    };
    ASSERT_EQ(demo_.StartServer(), 1) << TtPortHeld();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        main_.received.clear();
        TtPeer peer;
        ASSERT_TRUE(peer.Connected());
        for (std::size_t i = 0; i < c.parts.size(); ++i) {
            if (i > 0)
                TtSettle(400);
            ASSERT_TRUE(peer.Send(c.parts[i]));
        }
        if (!c.storedKinds.empty()) {
            ASSERT_TRUE(TtWaitUntil([&] { return main_.Of(kCaseTransferReceivedMessage).size() == c.storedKinds.size(); }));
        }
        EXPECT_EQ(peer.ClosedByServer(c.closedByServer ? 5000 : 300), c.closedByServer);
        TtSettle();
        const auto stored = main_.Of(kCaseTransferReceivedMessage);
        ASSERT_EQ(stored.size(), c.storedKinds.size());
        std::vector<std::string> names;
        for (std::size_t i = 0; i < stored.size(); ++i) {
            EXPECT_EQ(stored[i].kind, c.storedKinds[i]);
            names.push_back(fs::path(stored[i].path).filename().string());
        }
        if (!c.id.empty() && c.id != "..") {
            EXPECT_EQ(TtEntries(c.id).size(), stored.size()) << "nothing else is stored";
        }
        if (stored.empty() && !c.id.empty() && c.id != "..") {
            EXPECT_FALSE(fs::exists(TtReceived() / c.id)) << "a refused header makes no folder";
        }
        if (std::string(c.what).rfind("two", 0) == 0) {
            EXPECT_NE(names[0], names[1]) << "the second file does not replace the first";
            EXPECT_EQ(TtRead(stored[0].path), body);
            EXPECT_EQ(TtRead(stored[1].path), "hello");
        }
        if (c.id == "split") {
            EXPECT_EQ(TtRead(stored[0].path), body);
        }
        if (c.id == "病例七") {
            EXPECT_EQ(stored[0].caseId, platform::Utf8ToLegacy("病例七")) << "the record keeps the header's bytes";
        }
        if (c.id == "empty") {
            EXPECT_EQ(fs::file_size(stored[0].path), 0u);
        }
    }
    EXPECT_FALSE(fs::exists(platform::DataFolder().parent_path() / "hello"));
    // Whatever the identifier, the files stay in the received folder: none lands beside the case
    // database, the settings or the logs of the data folder.
    for (const auto& entry : fs::directory_iterator(platform::DataFolder()))
        EXPECT_EQ(entry.path().filename(), "Received");
}

TEST_F(TransferTest, PeerThatClosesMidFileLeavesNoFileAndNoMessage)
{
    ASSERT_EQ(demo_.StartServer(), 1) << TtPortHeld();
    {
        TtPeer peer;
        ASSERT_TRUE(peer.Connected());
        ASSERT_TRUE(peer.Send(TtHeader(1000000, 2, "broken") + TtRandomBytes(300000, 6)));
        TtSettle(300);
    }
    TtSettle(500);
    EXPECT_TRUE(main_.Of(kCaseTransferReceivedMessage).empty());
    EXPECT_TRUE(TtEntries("broken").empty()) << "neither a final nor a temporary file";
}

// A 1338 whose window is gone is dropped with its block freed (the leak check of the sanitizer
// build sees it otherwise).
TEST_F(TransferTest, ReceivedFileForAWindowThatIsGoneIsDropped)
{
    ASSERT_EQ(demo_.StartServer(), 1) << TtPortHeld();
    auto* gone = new TtWindow;
    demo_.SetMainWndHandle(platform::ui::MakeWindowPoster(gone));
    delete gone;
    TtPeer peer;
    ASSERT_TRUE(peer.Send(TtHeader(5, 1, "gone") + "hello"));
    ASSERT_TRUE(TtWaitUntil([] { return TtEntries("gone").size() == 1; }));
    TtSettle();
}

TEST_F(TransferTest, ServerStartsOnceStopsAlwaysAndLeavesNoThreadBehind)
{
    EXPECT_EQ(demo_.StopServer(), 1) << "without a start";
    const int threadsBefore = TtThreadCount();
    EXPECT_EQ(threadsBefore, 0);
    ASSERT_EQ(demo_.StartServer(), 1) << TtPortHeld();
    EXPECT_EQ(demo_.StartServer(), 0);
    TtPeer idle;
    TtPeer halfHeader;
    ASSERT_TRUE(idle.Connected());
    ASSERT_TRUE(halfHeader.Send(std::string(39, 'z')));
    TtPeer midFile;
    ASSERT_TRUE(midFile.Send(TtHeader(100, 2, "stop") + "abc"));
    ASSERT_TRUE(TtWaitUntil([&] { return TtThreadCount() >= threadsBefore + 4; }));
    EXPECT_EQ(demo_.StopServer(), 1);
    // A joined thread has ended, but the kernel lists its task a moment longer (the join returns
    // once the thread has left its code, before its task is released); one left running stays.
    EXPECT_TRUE(TtWaitUntil([&] { return TtThreadCount() == threadsBefore; }, 2000))
        << TtThreadCount() << " threads left: the accept thread and every peer thread are joined";
    EXPECT_TRUE(idle.ClosedByServer(1000));
    EXPECT_TRUE(halfHeader.ClosedByServer(1000));
    EXPECT_TRUE(TtEntries("stop").empty());
    EXPECT_EQ(demo_.StartServer(), 1) << "a stopped server starts again; " << TtPortHeld();
    EXPECT_EQ(demo_.StopServer(), 1);
}

// A listener that takes the header and part of the data file, then hangs up.
class TtHangUpListener {
public:
    // `takeBytes` 0: accepts and reads nothing until the listener is destroyed.
    explicit TtHangUpListener(std::size_t takeBytes)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // A small fixed receive buffer, set before listen so that the accepted socket has it: TCP
        // would otherwise grow it to tens of megabytes (tcp_rmem) and take the whole data file in
        // before the hang-up, and the sender would rightly see nothing go wrong.
        const int receiveBuffer = 64 * 1024;
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        listening_ = TtBindToPort(fd_, INADDR_LOOPBACK) && ::listen(fd_, 4) == 0;
        thread_ = std::thread([this, takeBytes] {
            const int peer = ::accept(fd_, nullptr, nullptr);
            if (takeBytes == 0) {
                pollfd p{fd_, POLLIN, 0};
                ::poll(&p, 1, -1);  // ends when the listening socket is shut down
            }
            std::vector<char> b(65536);
            std::size_t taken = 0;
            while (peer >= 0 && taken < takeBytes) {
                const ssize_t n = ::recv(peer, b.data(), std::min(b.size(), takeBytes - taken), 0);
                if (n <= 0)
                    break;
                taken += static_cast<std::size_t>(n);
            }
            if (peer >= 0)
                ::close(peer);
        });
    }
    ~TtHangUpListener()
    {
        ::shutdown(fd_, SHUT_RDWR);
        thread_.join();
        ::close(fd_);
    }
    bool Listening() const { return listening_; }

private:
    int fd_ = -1;
    bool listening_ = false;
    std::thread thread_;
};

// A data file the sender cannot hand wholly to the kernel before a listener that takes `taken`
// bytes hangs up: larger than those bytes, the listener's small receive buffer and the largest
// send buffer TCP grows to (tcp_wmem), with room to spare.
std::size_t TtHangUpDataBytes(std::size_t taken)
{
    std::size_t sendBufferMax = 4 * 1024 * 1024;
    std::ifstream limits("/proc/sys/net/ipv4/tcp_wmem");
    long long least = 0, start = 0, most = 0;
    if (limits >> least >> start >> most && most > 0)
        sendBufferMax = static_cast<std::size_t>(most);
    return std::max<std::size_t>(8 * 1024 * 1024, taken + sendBufferMax + 2 * 1024 * 1024);
}

// What a send reports when something is wrong: never done unless every file went out whole.
TEST_F(TransferTest, SendsThatDoNotGoOutWholeAreNotReportedDone)
{
    constexpr std::size_t kTaken = 2 * 1024 * 1024;
    TtWrite(folder_ / "data.dat", TtRandomBytes(TtHangUpDataBytes(kTaken), 7));
    {
        SCOPED_TRACE("no peer listening");
        progress_.received.clear();
        SDiagnosisInfo info = CaseIn("none", 0);
        demo_.BeginSendData(info);
        ASSERT_TRUE(TtWaitUntil([&] { return !progress_.Of(kCaseTransferFailedMessage).empty(); }));
        EXPECT_EQ(progress_.Of(kCaseTransferFailedMessage)[0].lParam, -1);
        EXPECT_TRUE(progress_.Of(kCaseTransferDoneMessage).empty());
    }
    {
        SCOPED_TRACE("no progress window");
        demo_.SetWndHandle({});
        SDiagnosisInfo info = CaseIn("none", 0);
        EXPECT_EQ(demo_.SendData(info), kSendNoConnection);
        demo_.SetWndHandle(platform::ui::MakeWindowPoster(&progress_));
    }
    {
        SCOPED_TRACE("peer hangs up inside the data file");
        progress_.received.clear();
        TtHangUpListener listener(kTaken);
        ASSERT_TRUE(listener.Listening()) << TtPortHeld();
        SDiagnosisInfo info = CaseIn("hangup", 0);
        demo_.BeginSendData(info);
        ASSERT_TRUE(TtWaitUntil([&] { return !progress_.Of(kCaseTransferFailedMessage).empty(); }));
        TtSettle();
        EXPECT_EQ(progress_.Of(kCaseTransferFailedMessage)[0].lParam, kCaseFileData);
        EXPECT_TRUE(progress_.Of(kCaseTransferDoneMessage).empty());
    }
    ASSERT_EQ(demo_.StartServer(), 1) << TtPortHeld();
    struct Case {
        const char* what;
        std::function<void(SDiagnosisInfo&)> spoil;
        int32_t failedKind;
    };
    const Case cases[] = {
        {"missing data file", [&](SDiagnosisInfo& c) { c.Record.DataFilePath = (folder_ / "absent.dat").string(); }, 2},
        {"pace switch without a pace file", [](SDiagnosisInfo& c) { c.Record.PaceSwitch = 1; }, 3},
        {"identifier too long for the header", [](SDiagnosisInfo& c) { c.PatientNo = std::string(32, '7'); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        progress_.received.clear();
        fs::remove(folder_ / "absent.dat");
        SDiagnosisInfo info = CaseIn("fail", 0);
        c.spoil(info);
        if (c.failedKind == 2)
            fs::create_directories(folder_);
        EXPECT_EQ(demo_.SendData(info), kSendNotComplete);
        TtSettle();
        ASSERT_EQ(progress_.Of(kCaseTransferFailedMessage).size(), 1u);
        EXPECT_EQ(progress_.Of(kCaseTransferFailedMessage)[0].lParam, c.failedKind);
    }
}

TEST_F(TransferTest, SenderRefusesFilesOfTwoGibibytesOrMore)
{
    ASSERT_EQ(demo_.StartServer(), 1) << TtPortHeld();
    {
        std::ofstream big(folder_ / "case.rst", std::ios::binary);
        big.seekp((int64_t{1} << 31) - 1);
        big.put('\0');
    }
    ASSERT_EQ(fs::file_size(folder_ / "case.rst"), uint64_t{1} << 31) << "a sparse file";
    SDiagnosisInfo info = CaseIn("huge", 0);
    EXPECT_EQ(demo_.SendReport(info), kSendNotComplete);
    TtSettle();
    ASSERT_EQ(progress_.Of(kCaseTransferFailedMessage).size(), 1u);
    EXPECT_EQ(progress_.Of(kCaseTransferFailedMessage)[0].lParam, kCaseFileResult);
    for (const TtMessage& m : progress_.Of(kCaseTransferProgressMessage))
        EXPECT_EQ(m.lParam, kCaseFilePatient) << "nothing of the result file went out";
}

// A peer that takes no data: the send gives up once nothing has gone out for 30 s, and says so.
TEST_F(TransferTest, SendToAPeerThatTakesNothingGivesUp)
{
    TtWrite(folder_ / "case.rst", TtRandomBytes(64 * 1024 * 1024, 8));
    TtHangUpListener listener(0);
    ASSERT_TRUE(listener.Listening()) << TtPortHeld();
    SDiagnosisInfo info = CaseIn("stall", 0);
    EXPECT_EQ(demo_.SendReport(info), kSendNotComplete);
    TtSettle();
    ASSERT_EQ(progress_.Of(kCaseTransferFailedMessage).size(), 1u);
    EXPECT_EQ(progress_.Of(kCaseTransferFailedMessage)[0].lParam, kCaseFileResult);
}

// The server under hostile load on loopback, started through the product's entry with the
// settings written into its settings file: its cap on peers, its deadlines, its memory per peer,
// its free-space reservation and what a broken transfer leaves. Counts and times are bounded; the
// waits allow for a loaded two-core machine and no test asserts how long anything took.
class TransferUnderLoad : public TransferTest {
protected:
    void TearDown() override
    {
        TransferTest::TearDown();
        casetransfer::SetFreeSpaceProbe({});
    }
    // Writes the server's settings (key, value) before StartServer reads them.
    static void Settings(std::initializer_list<std::pair<const char*, std::string>> values)
    {
        for (const auto& [key, value] : values)
            ASSERT_TRUE(platform::IniWriteString(platform::ConfigFolder() / "CaseTransfer.ini", "Server", key, value));
    }
    // Resident memory of this process in KiB.
    static long ResidentKib()
    {
        std::ifstream in("/proc/self/status");
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("VmRSS:", 0) == 0)
                return std::stol(line.substr(6));
        return -1;
    }
    // Whether the server has closed the connection (reads and drops what is pending; no wait).
    static bool ClosedNow(int fd)
    {
        char bytes[256];
        for (;;) {
            const ssize_t n = ::recv(fd, bytes, sizeof bytes, MSG_DONTWAIT);
            if (n > 0)
                continue;
            return n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        }
    }
    static int Connect()
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(kCaseTransferPort);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0)
            return fd;
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    static bool SendBytes(int fd, const std::string& bytes)
    {
        return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    static int ClosedCount(const std::vector<int>& fds)
    {
        return static_cast<int>(std::count_if(fds.begin(), fds.end(), [](int fd) { return ClosedNow(fd); }));
    }
    // Every file below the received folder, hidden temporary files included.
    static std::vector<std::string> ReceivedFiles()
    {
        std::vector<std::string> files;
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(TtReceived(), error))
            if (!entry.is_directory())
                files.push_back(fs::relative(entry.path(), TtReceived()).string());
        std::sort(files.begin(), files.end());
        return files;
    }
    // A report send of a result file of `bytes` through the product's sender: done, and both
    // files stored whole.
    void ExpectGoodSend(const std::string& id, std::size_t bytes, uint32_t seed)
    {
        const std::string result = TtRandomBytes(bytes, seed);
        TtWrite(folder_ / "case.rst", result);
        main_.received.clear();
        SDiagnosisInfo info = CaseIn(id, 0);
        std::thread send([&] { EXPECT_EQ(demo_.SendReport(info), kSendDone); });
        const bool stored = TtWaitUntil([&] { return main_.Of(kCaseTransferReceivedMessage).size() == 2; }, 60000);
        send.join();
        ASSERT_TRUE(stored) << "the good peer's two files arrive";
        const auto files = main_.Of(kCaseTransferReceivedMessage);
        EXPECT_EQ(files[1].kind, kCaseFileResult);
        EXPECT_TRUE(TtRead(files[1].path) == result) << "the result file arrives whole and byte-identical";
    }
    static void CloseAll(std::vector<int>& fds)
    {
        for (const int fd : fds)
            ::close(fd);
        fds.clear();
    }
};

// 500 connection attempts against the default cap of 16: never more than 16 peer threads, every
// connection beyond them closed at once (long before the header deadline), the 16 served ones
// kept until then, and a good peer served once they are gone.
TEST_F(TransferUnderLoad, CapHoldsUnderFiveHundredConnectionAttempts)
{
    constexpr int kAttempts = 500;
    constexpr int kCap = 16;  // the default
    ASSERT_EQ(demo_.StartServer(), 1) << TtPortHeld();
    std::vector<int> fds;
    int mostPeers = 0;
    for (int i = 0; i < kAttempts; ++i) {
        const int fd = Connect();
        ASSERT_GE(fd, 0) << "connection attempt " << i;
        fds.push_back(fd);
        if (i % 25 == 0)
            mostPeers = std::max(mostPeers, TtThreadCount(true));
    }
    // The default header deadline is 30 s: connections closed before it are the refused ones.
    const bool refused = TtPollUntil([&] {
        mostPeers = std::max(mostPeers, TtThreadCount(true));
        return ClosedCount(fds) >= kAttempts - kCap;
    }, 20000);
    mostPeers = std::max(mostPeers, TtThreadCount(true));
    EXPECT_TRUE(refused) << ClosedCount(fds) << " of " << kAttempts - kCap << " refused connections closed";
    EXPECT_EQ(ClosedCount(fds), kAttempts - kCap) << "the served peers are kept until their header deadline";
    EXPECT_LE(mostPeers, kCap);
    EXPECT_EQ(TtThreadCount(true), kCap);
    CloseAll(fds);
    ASSERT_TRUE(TtPollUntil([] { return TtThreadCount(true) == 0; }, 10000)) << "the served peers end with their connections";
    ExpectGoodSend("after500", 3 * 1024 * 1024 + 17, 11);
    EXPECT_EQ(ReceivedFiles().size(), 2u);
}

// 200 slow or silent peers (nothing sent, half a header, a file trickling a byte every 200 ms)
// are dropped by their deadlines while a good peer's 5 MB file arrives whole; nothing of theirs
// stays.
TEST_F(TransferUnderLoad, SlowAndSilentPeersAreDroppedWhileAGoodFileArrivesWhole)
{
    Settings({{"MaxPeers", "256"}, {"HeaderTimeout", "3"}, {"ReceiveTimeout", "2"}, {"MinimumRate", "65536"}});
    ASSERT_EQ(demo_.StartServer(), 1) << TtPortHeld();
    std::vector<int> silent, halfHeader, trickling;
    for (int i = 0; i < 200; ++i) {
        const int fd = Connect();
        ASSERT_GE(fd, 0);
        if (i % 4 == 0) {
            silent.push_back(fd);
        } else if (i % 4 == 1) {
            ASSERT_TRUE(SendBytes(fd, TtHeader(1000, 1, "half" + std::to_string(i)).substr(0, 20)));
            halfHeader.push_back(fd);
        } else {
            ASSERT_TRUE(SendBytes(fd, TtHeader(1 << 20, 2, "slow" + std::to_string(i)) + "x"));
            trickling.push_back(fd);
        }
    }
    std::atomic<bool> stopTrickle{false};
    std::thread trickle([&] {
        while (!stopTrickle) {
            for (const int fd : trickling)
                ::send(fd, "y", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    });
    ExpectGoodSend("good", 5 * 1024 * 1024 + 3, 12);
    std::vector<int> all = silent;
    all.insert(all.end(), halfHeader.begin(), halfHeader.end());
    all.insert(all.end(), trickling.begin(), trickling.end());
    const bool dropped = TtPollUntil([&] { return ClosedCount(all) == 200; }, 60000);
    stopTrickle = true;
    trickle.join();
    EXPECT_TRUE(dropped) << "silent " << ClosedCount(silent) << "/" << silent.size() << ", half header "
                         << ClosedCount(halfHeader) << "/" << halfHeader.size() << ", trickling "
                         << ClosedCount(trickling) << "/" << trickling.size() << " dropped";
    EXPECT_TRUE(TtPollUntil([] { return TtThreadCount(true) == 0; }, 10000)) << TtThreadCount(true) << " peer threads left";
    const std::vector<std::string> files = ReceivedFiles();
    EXPECT_EQ(files.size(), 2u) << "only the good peer's two files";
    for (const std::string& file : files)
        EXPECT_EQ(file.rfind("good/", 0), 0u) << file;
    CloseAll(all);
}

// 100 peers each announcing a file of 2 GB and sending 1 KB, all served at once (the cap raised,
// the disk's free space reported as 1 TB): a peer's memory grows with what it sent, so resident
// memory grows by well under 24 MiB (2 MiB buffers taken at the header were 200 MiB). Under the
// address sanitizer every thread has allocator caches and shadow memory of its own (about 300 KiB
// each): the bound is 64 MiB there, still far below the 200 MiB of the fault.
TEST_F(TransferUnderLoad, MemoryStaysBoundedWithAHundredPeersAnnouncingTwoGigabytes)
{
#if defined(__SANITIZE_ADDRESS__)
    constexpr long kBoundKib = 64 * 1024;
#else
    constexpr long kBoundKib = 24 * 1024;
#endif
    casetransfer::SetFreeSpaceProbe([](const fs::path&) { return 1LL << 40; });
    Settings({{"MaxPeers", "128"}, {"HeaderTimeout", "60"}, {"ReceiveTimeout", "60"}, {"MinimumRate", "1"}});
    ASSERT_EQ(demo_.StartServer(), 1) << TtPortHeld();
    // One connection served and ended first, so that the server's own first allocations are made.
    ExpectGoodSend("warm", 4096, 13);
    const long before = ResidentKib();
    std::vector<int> fds;
    for (int i = 0; i < 100; ++i) {
        const int fd = Connect();
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(SendBytes(fd, TtHeader(2000000000, 2, "big" + std::to_string(i)) + std::string(1024, 'k')));
        fds.push_back(fd);
    }
    ASSERT_TRUE(TtPollUntil([] { return TtThreadCount(true) == 100; }, 20000)) << TtThreadCount(true) << " of 100 peers served";
    // Each transfer has made its temporary file once it has the header.
    ASSERT_TRUE(TtPollUntil([] { return ReceivedFiles().size() == 100 + 2; }, 20000)) << ReceivedFiles().size() - 2 << " of 100 transfers running";
    TtSettle(500);
    const long after = ResidentKib();
    EXPECT_EQ(ClosedCount(fds), 0) << "every peer is still being served";
    EXPECT_LT(after - before, kBoundKib) << "resident memory " << before << " KiB before, " << after << " KiB with 100 peers";
    RecordProperty("ResidentKibBefore", static_cast<int>(before));
    RecordProperty("ResidentKibWithPeers", static_cast<int>(after));
    std::printf("resident memory: %ld KiB before, %ld KiB with 100 peers announcing 2 GB\n", before, after);
    CloseAll(fds);
    ASSERT_TRUE(TtPollUntil([] { return TtThreadCount(true) == 0; }, 10000));
    EXPECT_EQ(ReceivedFiles().size(), 2u) << "the broken transfers leave nothing";
}

// Peers that hang up inside their files, among good sends: nothing of theirs stays, neither under
// a final name nor as a temporary file, and no folder of theirs either.
TEST_F(TransferUnderLoad, PeersThatDisconnectMidFileLeaveNoPartialFile)
{
    Settings({{"MaxPeers", "64"}});
    ASSERT_EQ(demo_.StartServer(), 1) << TtPortHeld();
    std::vector<int> fds;
    for (int i = 0; i < 30; ++i) {
        const int fd = Connect();
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(SendBytes(fd, TtHeader(1 << 20, 2, "cut" + std::to_string(i)) + TtRandomBytes(300000 + i, 20 + i)));
        fds.push_back(fd);
    }
    ExpectGoodSend("whole", 2 * 1024 * 1024 + 5, 14);
    ASSERT_TRUE(TtPollUntil([] { return ReceivedFiles().size() >= 2 + 30; }, 20000)) << "the broken transfers are running";
    CloseAll(fds);
    ASSERT_TRUE(TtPollUntil([] { return TtThreadCount(true) == 0; }, 20000));
    EXPECT_TRUE(main_.Of(kCaseTransferReceivedMessage).size() == 2) << "no message for a broken file";
    const std::vector<std::string> files = ReceivedFiles();
    EXPECT_EQ(files.size(), 2u);
    for (int i = 0; i < 30; ++i)
        EXPECT_FALSE(fs::exists(TtReceived() / ("cut" + std::to_string(i)))) << "cut" << i;
}

// One free-space reservation across the running transfers: with 10 MB free, a transfer of 6 MB
// that is still running leaves room for 3 MB but not for another 6 MB (refused at its header,
// leaving nothing); once it is gone, 6 MB fit again.
TEST_F(TransferUnderLoad, FreeSpaceIsReservedAcrossRunningTransfers)
{
    casetransfer::SetFreeSpaceProbe([](const fs::path&) { return 10LL * 1000 * 1000; });
    Settings({{"HeaderTimeout", "60"}, {"ReceiveTimeout", "60"}, {"MinimumRate", "1"}});
    ASSERT_EQ(demo_.StartServer(), 1) << TtPortHeld();
    const int running = Connect();
    ASSERT_GE(running, 0);
    ASSERT_TRUE(SendBytes(running, TtHeader(6000000, 2, "running") + TtRandomBytes(100000, 30)));
    ASSERT_TRUE(TtPollUntil([] { return ReceivedFiles().size() == 1; }, 20000)) << "the 6 MB transfer is running";

    const int refused = Connect();
    ASSERT_GE(refused, 0);
    ASSERT_TRUE(SendBytes(refused, TtHeader(6000000, 2, "refused") + "abc"));
    EXPECT_TRUE(TtPollUntil([&] { return ClosedNow(refused); }, 20000)) << "the second 6 MB transfer is refused";
    EXPECT_FALSE(fs::exists(TtReceived() / "refused")) << "a refused header leaves nothing";
    ::close(refused);

    const std::string three = TtRandomBytes(3000000, 31);
    const int fits = Connect();
    ASSERT_GE(fits, 0);
    ASSERT_TRUE(SendBytes(fits, TtHeader(3000000, 2, "fits") + three));
    ASSERT_TRUE(TtWaitUntil([&] { return main_.Of(kCaseTransferReceivedMessage).size() == 1; }));
    EXPECT_TRUE(TtRead(main_.Of(kCaseTransferReceivedMessage)[0].path) == three);
    ::close(fits);

    ::close(running);
    ASSERT_TRUE(TtPollUntil([] { return TtThreadCount(true) == 0; }, 20000));
    const std::string six = TtRandomBytes(6000000, 32);
    const int again = Connect();
    ASSERT_GE(again, 0);
    ASSERT_TRUE(SendBytes(again, TtHeader(6000000, 2, "again") + six));
    ASSERT_TRUE(TtWaitUntil([&] { return main_.Of(kCaseTransferReceivedMessage).size() == 2; }));
    EXPECT_TRUE(TtRead(main_.Of(kCaseTransferReceivedMessage)[1].path) == six);
    ::close(again);
}

}  // namespace
