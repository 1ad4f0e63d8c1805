// The wave host window of the diagnosis page: shows the case wave panel it is given and turns
// mouse and keyboard input into scrolling, lead shifting (Ctrl-drag), the pull measurement and
// the parallel divider.
#pragma once

#include <QWidget>

#include <functional>

namespace workstation {

class CEcgWavePanel;

class CDlgDrawWava : public QWidget {
public:
    explicit CDlgDrawWava(QWidget* parent = nullptr);

    // The program's one host window, made on first use (owned by the real-window handler it is
    // handed to).
    static CDlgDrawWava& Instance();

    // The panel shown (not owned; null shows nothing). Its scroll bar cancels the pull measurement.
    void SetPanel(CEcgWavePanel* panel);
    CEcgWavePanel* Panel() const { return panel_; }

    // Opens the beat magnifier for a double-clicked lead cell (panel shown, cell index); set once
    // by the program at start-up. Without one the double click only analyses.
    using LeadOpener = std::function<void(CEcgWavePanel& panel, int cell)>;
    static void SetLeadOpener(LeadOpener opener);

    // Pull-measure state: 0 off, 2 armed, 1 dragging.
    int PullState = 0;
    int SelectedCell = -1;
    int DividerGrab = -1;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    CEcgWavePanel* panel_ = nullptr;
    QMetaObject::Connection scrollConnection_;
    int lastX_ = 0, lastY_ = 0;
    bool dragging_ = false;
    bool verticalMove_ = false;
    int pullStartX_ = 0, pullStartY_ = 0;
};

}  // namespace workstation
