// Test support: real restarts. Starts the built programs (Quenta5.0, HolterCaseList) from the
// program folder as child processes on a virtual X server under a real window manager (Xvfb and
// openbox), all with one private home, drives them with real X input (the X test extension,
// opened by name), reads what their windows show through the programs' window probe
// (QUENTA_UI_PROBE: the visible windows, controls, list cells and menu entries with their texts
// and places), lets them end through their own windows and starts them again.
//
//   realrestart::Desktop desktop;                       // Xvfb + openbox
//   realrestart::Home home;                             // one home for every start
//   realrestart::Program list(desktop, home, "HolterCaseList");
//   ASSERT_TRUE(list.Start());
//   list.Click(list.WaitFor(realrestart::Button("新建病人")));
//   ...
//   EXPECT_EQ(list.WaitForExit(), 0);
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace realrestart {

// A virtual X server with openbox on it; both end with the object.
class Desktop {
public:
    Desktop();
    // Input on a display that is already up (the driver tool; nothing is started or ended).
    explicit Desktop(const std::string& display);
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // Whether the server and the window manager are up (else `Error` says why).
    bool Up() const { return !display_.empty() && error_.empty(); }
    const std::string& Error() const { return error_; }
    const std::string& Display() const { return display_; }  // ":<n>"

    // Real input through the X test extension, at global coordinates.
    void MoveTo(int x, int y) const;
    void Click(int x, int y, int button = 1) const;
    void DoubleClick(int x, int y) const;
    void Press(int x, int y) const;
    void Release(int x, int y) const;
    // One key by its X key name ("Return", "Escape", "Tab", "a", "F4"), with Shift when asked.
    void Key(const std::string& name, bool shift = false) const;
    // ASCII text, typed key by key into the focused control.
    void Type(const std::string& text) const;

private:
    pid_t xvfb_ = -1;
    pid_t wm_ = -1;
    std::string display_;
    std::string error_;
    std::filesystem::path work_;
    void* x11_ = nullptr;
    void* xtst_ = nullptr;
    void* connection_ = nullptr;
};

// One private home (HOME, XDG data, configuration and runtime folders) for every start.
class Home {
public:
    Home();
    ~Home();
    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path DataFolder() const { return root_ / ".local/share/TavrinNET"; }
    std::filesystem::path SystemIni() const { return DataFolder() / "SystemSet.ini"; }

private:
    std::filesystem::path root_;
};

// One control, cell, menu entry or window as the probe reports it (global coordinates).
struct Item {
    std::string kind;   // "window", "widget", "cell", "action"
    std::string cls;    // class name (windows and widgets)
    std::string name;   // object name (for cells and menu entries: the list's or menu's)
    std::string text;
    int x = 0, y = 0, w = 0, h = 0;
    bool enabled = true;
    std::string checked;  // "1", "0" or "-"
    int row = -1, column = -1;  // cells
    bool modal = false, active = false;  // windows
    std::string window;  // the object name of the window the item is in
    int cx() const { return x + w / 2; }
    int cy() const { return y + h / 2; }
};

using Match = std::function<bool(const Item&)>;
// A visible control whose text is `text` (buttons, labels and the like).
Match Text(const std::string& text);
// A visible control by object name.
Match Named(const std::string& name);
// A window whose title or object name is `text`.
Match Window(const std::string& text);
// A menu entry by its text.
Match MenuEntry(const std::string& text);
// A list cell whose text is `text`.
Match Cell(const std::string& text);

class Program {
public:
    // `program` is a file of the program folder; `environment` adds variables (QUENTA_REMOVABLE,
    // QUENTA_PRINTER_PDF, LANG ...).
    Program(const Desktop& desktop, const Home& home, std::string program,
            std::map<std::string, std::string> environment = {});
    ~Program();  // a program still running is killed (and the test has failed by then)
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Starts the program and waits until its probe answers.
    bool Start();
    bool Running();
    // Waits until the program ends; its exit status (-1 when it did not end in time or was
    // killed by a signal).
    int WaitForExit(std::chrono::seconds timeout = std::chrono::seconds(60));

    // What the program's visible windows show now.
    std::vector<Item> Items();
    // The first item that matches, waiting up to `timeout` for one; nullopt after that.
    std::optional<Item> WaitFor(const Match& match, std::chrono::seconds timeout = std::chrono::seconds(30));
    // Waits until no item matches.
    bool WaitUntilGone(const Match& match, std::chrono::seconds timeout = std::chrono::seconds(30));
    // All items that match now.
    std::vector<Item> All(const Match& match);

    // Clicks the middle of the item (a real click, after moving the pointer there).
    void Click(const Item& item) const;
    void DoubleClick(const Item& item) const;
    // Clicks the item, clears its text and types `text` over it, again until the control shows
    // it (a password field: as many marks); whether it does.
    bool TypeInto(const Item& item, const std::string& text);

    // The program's standard output and error so far.
    std::string Output() const;
    const Desktop& Screen() const { return desktop_; }
    // The probe's answer to one question ("widgets", "windows", "ping"); nullopt without one.
    std::optional<std::string> Ask(const std::string& question) const;
    // Takes over the probe of a program started elsewhere (the driver tool).
    void Attach(const std::filesystem::path& socket) { socket_ = socket; }

private:
    const Desktop& desktop_;
    const Home& home_;
    std::string program_;
    std::map<std::string, std::string> environment_;
    std::filesystem::path socket_;
    std::filesystem::path log_;
    pid_t pid_ = -1;
    int status_ = 0;
    bool ended_ = false;
};

// The program folder (build/bin).
std::filesystem::path ProgramFolder();

}  // namespace realrestart
