// CMagnetDialog: a frameless tool window that docks to another one like a magnet (within 9
// pixels of its edges) and is moved along when that window moves, with an alpha of its own.
//
// Docking runs whenever a docked window is placed (MoveWindow, and after moves the window
// system makes); a main window that moves or resizes moves its docked followers so that they
// keep their side and offset.
#pragma once

#include <GdiTypes.h>
#include <platform/ui/HostWindow.h>

#include <QPointer>
#include <QRect>

#include <vector>

namespace workstation {

// Docking sides.
inline constexpr int kDockNone = 0;
inline constexpr int kDockLeft = 1;   // left of the main window
inline constexpr int kDockRight = 2;  // right of it
inline constexpr int kDockAbove = 3;
inline constexpr int kDockBelow = 4;
inline constexpr int kMagnetReach = 9;  // pixels that count as touching

struct SMagnetPlacement {
    QRect Rect;       // the placement after docking
    int Docked = 0;   // 1 when docked
    int Side = kDockNone;
    int Offset = 0;   // along the docked edge, pixels from the main window's top (sides 1, 2) or left (3, 4)
};

// Docks a proposed placement against the main window's rectangle `main` (screen co-ordinates):
// `current` is the window's placement before the change; a resize (proposed size differs)
// moves the touching edge and keeps the far one. A proposal of size 0 x 0 for a window of
// non-zero size leaves it as proposed, undocked.
SMagnetPlacement MagnetDock(const QRect& main, const QRect& current, const QRect& proposed);

class CMagnetDialog : public platform::ui::HostDialog {
    Q_OBJECT

public:
    // A top-level tool window (parent: the window it belongs to, may be null) on `layoutName`.
    explicit CMagnetDialog(const QString& layoutName, QWidget* parent = nullptr);
    // Leaves the followers of its main window.
    ~CMagnetDialog() override;

    // Loads the layout and runs the tool's initialisation once (RunModal does it too).
    void CreateTool();

    // Docks to `main` (null: free): leaves the followers of the previous main window and joins
    // those of the new one (once).
    void DockTo(CMagnetDialog* main);
    CMagnetDialog* MainWindow() const { return mainWnd_; }
    const std::vector<QPointer<QWidget>>& Followers() const { return followers_; }
    int Docked() const { return docked_; }
    int Side() const { return side_; }
    int Offset() const { return offset_; }

    // Places the window (screen co-ordinates), docking it to its main window first unless that
    // is minimised; then its followers follow.
    void MoveWindow(const QRect& rect);
    // Moves every docked follower to its side and offset of this window.
    void MoveFollowers();

    // Alpha 0..255 (255 opaque), applied as the window's opacity at once and on every paint.
    void SetAlpha(int alpha);
    int Alpha() const { return alpha_; }

protected:
    // The tool's own initialisation, once, after the layout is loaded.
    void OnInitDialog() override;
    virtual void OnInitTool() {}
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void ApplyAlpha();

private:
    void Follow(CMagnetDialog* follower);

    CMagnetDialog* mainWnd_ = nullptr;
    std::vector<QPointer<QWidget>> followers_;
    int docked_ = 0;
    int offset_ = 0;
    int side_ = kDockNone;
    int alpha_ = 255;
    bool placing_ = false;
    bool created_ = false;
};

}  // namespace workstation
