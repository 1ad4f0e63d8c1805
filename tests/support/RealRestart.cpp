/*
 * Runs real programs on an X display and operates them as a user would. Desktop brings up Xvfb and
 * openbox and sends mouse and key events through the X test extension, Home is a throwaway home
 * folder, and Program launches an executable with both and questions it over a Unix socket. A test
 * picks an Item with a Match and passes it to Click or TypeInto, which turn its rectangle into
 * screen positions. What a program saves stays in the Home until that is destroyed, so a second
 * run on the same Home finds it.
 */
#include "RealRestart.h"

#include <platform/Folders.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace realrestart {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The few Xlib and X test extension calls, opened by name (the libraries are there wherever
// Xvfb runs; their headers need not be).
using OpenDisplayFn = void* (*)(const char*);
using CloseDisplayFn = int (*)(void*);
using FlushFn = int (*)(void*);
using SyncFn = int (*)(void*, int);
using StringToKeysymFn = unsigned long (*)(const char*);
using KeysymToKeycodeFn = unsigned char (*)(void*, unsigned long);
using FakeMotionFn = int (*)(void*, int, int, int, unsigned long);
using FakeButtonFn = int (*)(void*, unsigned, int, unsigned long);
using FakeKeyFn = int (*)(void*, unsigned, int, unsigned long);

// Null when the library did not load or lacks the name. F must match the C signature exactly, as
// nothing checks the cast.
template <typename F>
F Symbol(void* library, const char* name)
{
    return library ? reinterpret_cast<F>(::dlsym(library, name)) : nullptr;
}

// The time a step waits for the programs to take it in (painting, the window manager).
void Settle(std::chrono::milliseconds time = 150ms) { std::this_thread::sleep_for(time); }

// A file that cannot be opened reads as empty, so a log can go into an error message without a
// check.
std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Forks and executes args[0], looked up in PATH when it has no slash, and returns the child's pid,
// or -1 when the fork failed. An empty value in env removes the variable instead of setting it. A
// program that cannot be executed shows only later, as exit code 127, or 126 when its folder
// cannot be entered.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::pair<std::string, std::string>>& env,
            const fs::path& log, int keepFd = -1, const fs::path& folder = {})
{
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    for (const auto& [key, value] : env) {
        if (value.empty())
            ::unsetenv(key.c_str());
        else
            ::setenv(key.c_str(), value.c_str(), 1);
    }
    // Appending keeps the output of earlier runs when the same Program is started again. Both
    // streams share this one descriptor, so their output stays in order.
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (out >= 0) {
        ::dup2(out, 1);
        ::dup2(out, 2);
    }
    // Nothing of the test process reaches the program but what is said here.
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != keepFd)
            ::close(fd);
    if (!folder.empty() && ::chdir(folder.c_str()) != 0)
        ::_exit(126);
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
}

// Asks with SIGTERM, waits about 5 s (50 rounds of 100 ms), then kills. Either way the child is
// reaped and pid becomes -1, so a second call does nothing. A child reaped elsewhere must not be
// passed in, as its number may belong to another process by then; Program checks ended_ for that.
void Stop(pid_t& pid)
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 50; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        Settle(100ms);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

std::vector<std::string> Split(const std::string& line, char by)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(line);
    while (std::getline(in, part, by))
        parts.push_back(part);
    // getline gives no empty last field, so it is added here: "a" and a tab yield "a" and "".
    // Items counts fields and would otherwise drop lines whose last field is empty.
    if (!line.empty() && line.back() == by)
        parts.emplace_back();
    return parts;
}

// Takes "x y w h" separated by blanks: "10 20 80 24" is a rectangle 80 wide and 24 high at (10,
// 20).
void ReadRect(const std::string& text, Item& item)
{
    std::istringstream in(text);
    in >> item.x >> item.y >> item.w >> item.h;
}

}  // namespace

fs::path ProgramFolder() { return platform::ProgramFolder(); }

// ---- Desktop ----

Desktop::Desktop()
{
    // mkdtemp writes the real name over the X letters, so this has to be a writable array.
    char pattern[] = "/tmp/real-restart-desktop.XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        error_ = "no work folder";
        return;
    }
    work_ = pattern;
    if (std::system("command -v Xvfb >/dev/null && command -v openbox >/dev/null && command -v xprop >/dev/null") != 0) {
        error_ = "Xvfb, openbox or xprop is missing (scripts/setup.sh installs them)";
        return;
    }
    int fds[2];
    if (::pipe(fds) != 0) {
        error_ = "no pipe";
        return;
    }
    // Xvfb picks a free display itself and reports its number on the pipe, so desktops of tests
    // running side by side do not collide. The write end is the one descriptor Spawn leaves open
    // for it.
    xvfb_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
                   "-noreset"},
                  {}, work_ / "xvfb.log", fds[1]);
    ::close(fds[1]);
    // With the test's own write end closed, a server that dies ends the read loop below with end
    // of file; otherwise the loop would wait forever.
    std::string number;
    char c = 0;
    // The server writes its display number once it takes clients (a loaded machine: seconds).
    while (::read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(fds[0]);
    if (number.empty()) {
        error_ = "Xvfb did not start: " + ReadAll(work_ / "xvfb.log").substr(0, 400);
        return;
    }
    display_ = ":" + number;
    wm_ = Spawn({"openbox", "--sm-disable"}, {{"DISPLAY", display_}}, work_ / "openbox.log");
    // A window manager following the EWMH convention sets this root property once it runs, and
    // xprop then prints a window id. The test goes on only after that, so that its windows are
    // managed from the start.
    const std::string probe = "DISPLAY=" + display_ + " xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'";
    bool up = false;
    for (int i = 0; i < 600 && !up; ++i) {
        up = std::system(probe.c_str()) == 0;
        if (!up)
            Settle(100ms);
    }
    if (!up) {
        error_ = "openbox did not start: " + ReadAll(work_ / "openbox.log").substr(0, 400);
        return;
    }
    x11_ = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    xtst_ = ::dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
    auto open = Symbol<OpenDisplayFn>(x11_, "XOpenDisplay");
    if (!open || !xtst_) {
        error_ = "libX11.so.6 or libXtst.so.6 is missing";
        return;
    }
    connection_ = open(display_.c_str());
    if (!connection_)
        error_ = "cannot open the display for input";
}

// Attaches to a display that is already running: it starts no server and no window manager and
// makes no work folder.
Desktop::Desktop(const std::string& display) : display_(display)
{
    x11_ = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    xtst_ = ::dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
    auto open = Symbol<OpenDisplayFn>(x11_, "XOpenDisplay");
    connection_ = open && xtst_ ? open(display_.c_str()) : nullptr;
    if (!connection_)
        error_ = "cannot open the display for input";
}

Desktop::~Desktop()
{
    // Closed while the server still runs, since Xlib by default ends the whole process when its
    // connection breaks. The window manager goes before the server it depends on.
    if (connection_)
        Symbol<CloseDisplayFn>(x11_, "XCloseDisplay")(connection_);
    Stop(wm_);
    Stop(xvfb_);
    std::error_code error;
    if (!work_.empty())
        fs::remove_all(work_, error);
}

void Desktop::MoveTo(int x, int y) const
{
    if (!connection_)
        return;
    // Screen -1 means the one the pointer is on. The event may sit in Xlib's buffer until XSync
    // sends it and waits for the server to process it; the pause then gives the program time to
    // react.
    Symbol<FakeMotionFn>(xtst_, "XTestFakeMotionEvent")(connection_, -1, x, y, 0);
    Symbol<SyncFn>(x11_, "XSync")(connection_, 0);
    Settle(60ms);
}

// Leaves the left button down until Release is called.
void Desktop::Press(int x, int y) const
{
    MoveTo(x, y);
    if (!connection_)
        return;
    Symbol<FakeButtonFn>(xtst_, "XTestFakeButtonEvent")(connection_, 1, 1, 0);
    Symbol<SyncFn>(x11_, "XSync")(connection_, 0);
    Settle(60ms);
}

// Moves with the button still down, so a position other than that of Press makes a drag.
void Desktop::Release(int x, int y) const
{
    MoveTo(x, y);
    if (!connection_)
        return;
    Symbol<FakeButtonFn>(xtst_, "XTestFakeButtonEvent")(connection_, 1, 0, 0);
    Symbol<SyncFn>(x11_, "XSync")(connection_, 0);
    Settle();
}

void Desktop::Click(int x, int y, int button) const
{
    MoveTo(x, y);
    if (!connection_)
        return;
    auto fake = Symbol<FakeButtonFn>(xtst_, "XTestFakeButtonEvent");
    fake(connection_, static_cast<unsigned>(button), 1, 0);
    Symbol<SyncFn>(x11_, "XSync")(connection_, 0);
    // Holds the button down for a moment, as a hand would, so that the program can take in the
    // press before the release.
    Settle(60ms);
    fake(connection_, static_cast<unsigned>(button), 0, 0);
    Symbol<SyncFn>(x11_, "XSync")(connection_, 0);
    Settle();
}

void Desktop::DoubleClick(int x, int y) const
{
    MoveTo(x, y);
    if (!connection_)
        return;
    auto fake = Symbol<FakeButtonFn>(xtst_, "XTestFakeButtonEvent");
    for (int i = 0; i < 2; ++i) {
        fake(connection_, 1, 1, 0);
        // The last argument is a delay in milliseconds before the event, so the second press
        // follows the first by about 30 ms. Two calls of Click would put their pauses in between.
        fake(connection_, 1, 0, 30);
    }
    Symbol<SyncFn>(x11_, "XSync")(connection_, 0);
    Settle();
}

// Takes an X keysym name such as "Return", "End" or "a". Nothing is sent when the keyboard has no
// key for it.
void Desktop::Key(const std::string& name, bool shift) const
{
    if (!connection_)
        return;
    auto keysym = Symbol<StringToKeysymFn>(x11_, "XStringToKeysym");
    auto keycode = Symbol<KeysymToKeycodeFn>(x11_, "XKeysymToKeycode");
    auto fake = Symbol<FakeKeyFn>(xtst_, "XTestFakeKeyEvent");
    // A keycode stands for a key, not a character: "a" and "A" share one, which is why shift is
    // pressed around it separately.
    const unsigned code = keycode(connection_, keysym(name.c_str()));
    const unsigned shiftCode = keycode(connection_, keysym("Shift_L"));
    if (code == 0)
        return;
    if (shift)
        fake(connection_, shiftCode, 1, 0);
    fake(connection_, code, 1, 0);
    fake(connection_, code, 0, 10);
    if (shift)
        fake(connection_, shiftCode, 0, 0);
    Symbol<SyncFn>(x11_, "XSync")(connection_, 0);
    Settle(30ms);
}

void Desktop::Type(const std::string& text) const
{
    // Characters whose keysym name differs from the character, with the key and shift state that
    // produce them on a US layout. Lower-case letters and digits are their own names, so "Ab_1" is
    // sent as shift+a, b, shift+minus, 1. Further punctuation needs an entry here.
    static const std::map<char, std::pair<const char*, bool>> kNamed = {
        {' ', {"space", false}},      {'.', {"period", false}},    {'-', {"minus", false}},
        {'_', {"minus", true}},       {'/', {"slash", false}},     {':', {"semicolon", true}},
        {',', {"comma", false}},      {'@', {"2", true}},
    };
    for (char c : text) {
        if (auto named = kNamed.find(c); named != kNamed.end())
            Key(named->second.first, named->second.second);
        else if (c >= 'A' && c <= 'Z')
            Key(std::string(1, static_cast<char>(c - 'A' + 'a')), true);
        else
            Key(std::string(1, c));
    }
}

// ---- Home ----

Home::Home()
{
    char pattern[] = "/tmp/real-restart-home.XXXXXX";
    if (::mkdtemp(pattern) != nullptr)
        root_ = pattern;
    // Program::Start points the program's HOME and XDG variables at these; runtime also holds the
    // probe sockets.
    for (const char* folder : {".local/share", ".config", ".cache", "runtime"})
        fs::create_directories(root_ / folder);
    // The XDG rules want a runtime folder that only its owner can use.
    fs::permissions(root_ / "runtime", fs::perms::owner_all);
}

Home::~Home()
{
    std::error_code error;
    // With the variable set to anything, even nothing, the folder stays for a look after the test.
    if (!root_.empty() && std::getenv("REAL_RESTART_KEEP_HOME") == nullptr)
        fs::remove_all(root_, error);
}

// ---- matches ----

Match Text(const std::string& text)
{
    return [text](const Item& item) { return item.kind == "widget" && item.text == text && item.w > 0; };
}

// The width test leaves out widgets with no area to click.
Match Named(const std::string& name)
{
    return [name](const Item& item) { return item.kind == "widget" && item.name == name && item.w > 0; };
}

// The text may fit the window's text, its name or its class.
Match Window(const std::string& text)
{
    return [text](const Item& item) { return item.kind == "window" && (item.text == text || item.name == text || item.cls == text); };
}

// Unlike widgets and cells, an entry matches whatever its width, so its rectangle may be empty.
Match MenuEntry(const std::string& text)
{
    return [text](const Item& item) { return item.kind == "action" && item.text == text; };
}

Match Cell(const std::string& text)
{
    return [text](const Item& item) { return item.kind == "cell" && item.text == text && item.w > 0; };
}

// ---- Program ----

Program::Program(const Desktop& desktop, const Home& home, std::string program,
                 std::map<std::string, std::string> environment)
    : desktop_(desktop), home_(home), program_(std::move(program)), environment_(std::move(environment))
{
    // The serial keeps the socket and log of several Programs on one Home apart, the process id
    // those of several test processes. Starting the same Program again reuses both paths.
    static int serial = 0;
    const std::string tag = std::to_string(::getpid()) + "-" + std::to_string(++serial);
    socket_ = home_.Root() / "runtime" / ("probe-" + tag);
    log_ = home_.Root() / ("output-" + program_ + "-" + tag + ".log");
}

Program::~Program()
{
    // A child that Running has already reaped must not be signalled.
    if (pid_ > 0 && !ended_)
        Stop(pid_);
}

// Returns true once the program answers "ping", and false when the desktop is not up, the program
// ends, or it stays silent for 600 rounds (a minute or more). A silent program is left running for
// the destructor or WaitForExit to stop.
bool Program::Start()
{
    if (!desktop_.Up())
        return false;
    std::error_code error;
    // The socket file of an earlier run must not be taken for the new one's.
    fs::remove(socket_, error);
    ended_ = false;
    // Spawn unsets the variables with empty values. LC_ALL and LC_MESSAGES have to go because they
    // would override LANG.
    std::vector<std::pair<std::string, std::string>> env = {
        {"HOME", home_.Root().string()},
        {"XDG_DATA_HOME", (home_.Root() / ".local/share").string()},
        {"XDG_CONFIG_HOME", (home_.Root() / ".config").string()},
        {"XDG_CACHE_HOME", (home_.Root() / ".cache").string()},
        {"XDG_RUNTIME_DIR", (home_.Root() / "runtime").string()},
        {"DISPLAY", desktop_.Display()},
        {"QT_QPA_PLATFORM", "xcb"},
        {"QUENTA_UI_PROBE", socket_.string()},
        {"LANG", "C.UTF-8"},
        {"LC_ALL", ""},
        {"LC_MESSAGES", ""},
        {"QUENTA_REMOVABLE", ""},
    };
    // Spawn applies the list in order, so the caller's values win over those above.
    for (const auto& [key, value] : environment_)
        env.emplace_back(key, value);
    pid_ = Spawn({(ProgramFolder() / program_).string()}, env, log_, -1, ProgramFolder());
    if (pid_ <= 0)
        return false;
    for (int i = 0; i < 600; ++i) {
        // Ends the wait at once when the program dies while starting.
        if (!Running())
            return false;
        if (Ask("ping").value_or("") == "pong\n")
            return true;
        Settle(100ms);
    }
    return false;
}

// More than a query: it reaps a child that has ended and keeps its status for WaitForExit. A child
// can be reaped only once, so ended_ answers later calls.
bool Program::Running()
{
    if (pid_ <= 0 || ended_)
        return false;
    if (::waitpid(pid_, &status_, WNOHANG) == pid_) {
        ended_ = true;
        return false;
    }
    return true;
}

// Returns the exit code, or -1 when the program ended by a signal or had to be stopped after the
// time-out.
int Program::WaitForExit(std::chrono::seconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (Running() && std::chrono::steady_clock::now() < end)
        Settle(100ms);
    if (!ended_) {
        Stop(pid_);
        ended_ = true;
        return -1;
    }
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

// Sends one line and reads until the program closes the connection. A full reply ends with a full
// stop and a newline, which are cut off, so "pong\n.\n" comes back as "pong\n". No value means
// that the connection failed or the reply was incomplete.
std::optional<std::string> Program::Ask(const std::string& question) const
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return std::nullopt;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The zeroed address and the byte left free keep the path null-terminated. It has to fit into
    // sun_path, 107 characters on Linux.
    std::strncpy(address.sun_path, socket_.c_str(), sizeof address.sun_path - 1);
    timeval limit{20, 0};  // a program busy in a long step answers late, not never
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    const std::string line = question + "\n";
    if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
        ::close(fd);
        return std::nullopt;
    }
    std::string answer;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        answer.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    // A time-out ends the read loop just as a normal close does; the end mark tells a whole answer
    // from a partial one.
    if (answer.size() < 2 || answer.compare(answer.size() - 2, 2, ".\n") != 0)
        return std::nullopt;
    answer.resize(answer.size() - 2);
    return answer;
}

// Asks the program anew on each call, so the items show its state at that moment. The list is
// empty when there was no answer, too.
std::vector<Item> Program::Items()
{
    std::vector<Item> items;
    const std::optional<std::string> answer = Ask("widgets");
    if (!answer)
        return items;
    std::istringstream lines(*answer);
    std::string line;
    // Name of the last window line; the lines that follow are taken to belong to it until the next
    // one.
    std::string window;
    while (std::getline(lines, line)) {
        const std::vector<std::string> f = Split(line, '\t');
        Item item;
        item.kind = f.empty() ? "" : f[0];
        if (item.kind == "window" && f.size() >= 7) {
            item.cls = f[1];
            item.name = f[2];
            item.text = f[3];
            ReadRect(f[4], item);
            item.modal = f[5] == "1";
            item.active = f[6] == "1";
            window = item.name;
        } else if (item.kind == "widget" && f.size() >= 7) {
            // A push button may come as widget, QPushButton, ok, OK, "10 20 80 24", 1 and an empty
            // field: seven parts, the last being the checked state.
            item.cls = f[1];
            item.name = f[2];
            item.text = f[3];
            ReadRect(f[4], item);
            item.enabled = f[5] == "1";
            item.checked = f[6];
        } else if (item.kind == "cell" && f.size() >= 6) {
            item.name = f[1];
            item.row = std::atoi(f[2].c_str());
            item.column = std::atoi(f[3].c_str());
            item.text = f[4];
            ReadRect(f[5], item);
        } else if (item.kind == "action" && f.size() >= 5) {
            item.name = f[1];
            item.text = f[2];
            ReadRect(f[3], item);
            item.enabled = f[4] == "1";
        } else {
            // Lines of another kind or with too few fields are skipped.
            continue;
        }
        item.window = window;
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<Item> Program::All(const Match& match)
{
    std::vector<Item> found;
    for (Item& item : Items())
        if (match(item))
            found.push_back(std::move(item));
    return found;
}

// Looks at least once, even with a time-out of 0, and gives up early when the program ends. The
// item returned is a snapshot; ask again once the window may have moved or changed.
std::optional<Item> Program::WaitFor(const Match& match, std::chrono::seconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    do {
        for (Item& item : Items())
            if (match(item))
                return item;
        Settle(200ms);
    } while (Running() && std::chrono::steady_clock::now() < end);
    return std::nullopt;
}

bool Program::WaitUntilGone(const Match& match, std::chrono::seconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    do {
        if (All(match).empty())
            return true;
        Settle(200ms);
    } while (Running() && std::chrono::steady_clock::now() < end);
    // A program that has ended shows nothing more, which counts as gone. The last look catches an
    // item that vanished during the final pause.
    return !Running() || All(match).empty();
}

void Program::Click(const Item& item) const
{
    // A check box or radio button takes clicks on its mark and text, not on the rest of its row.
    const bool mark = item.cls == "QCheckBox" || item.cls == "QRadioButton";
    // For a check box 200 wide at x = 100 this is 108; one only 10 wide is hit at 105.
    desktop_.Click(mark ? item.x + std::min(item.w / 2, 8) : item.cx(), item.cy());
}

void Program::DoubleClick(const Item& item) const { desktop_.DoubleClick(item.cx(), item.cy()); }

// Replaces a control's text and returns true only when the program itself reports the new text at
// the same place. Of the four attempts, the first and third clear it with BackSpace, the second
// and fourth select it by double click.
bool Program::TypeInto(const Item& item, const std::string& text)
{
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (attempt % 2 == 0) {
            desktop_.Click(item.cx(), item.cy());
            desktop_.Key("End");
            // At least 32 times, since item is a snapshot and the control may hold a longer text
            // by now; on an empty field the rest do nothing.
            for (std::size_t i = 0; i < std::max<std::size_t>(item.text.size(), 32); ++i)
                desktop_.Key("BackSpace");
        } else {
            // A control that refuses to be empty: its text selected and typed over.
            desktop_.DoubleClick(item.cx(), item.cy());
        }
        desktop_.Type(text);
        Settle(300ms);
        for (const Item& now : Items()) {
            // Recognised by position and name, as its text has just changed.
            if (now.kind != "widget" || now.x != item.x || now.y != item.y || now.name != item.name) continue;
            // A password field may report asterisks: "abc" is then confirmed by "***", which shows
            // the length only.
            if (now.text == text || (now.text == std::string(text.size(), '*') && !text.empty())) return true;
        }
    }
    return false;
}

// Holds the output of every run started from this object, as Spawn appends to the log.
std::string Program::Output() const { return ReadAll(log_); }

}  // namespace realrestart
