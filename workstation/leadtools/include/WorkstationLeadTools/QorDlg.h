// The flat skin of the classic lead-tool dialogs: a dialog with a 30-pixel caption band
// (#3D5A99) that drags the window, a close button (control id 10000, 56 x 30 at the top-right
// corner), a light background (#F6F7F9) framed in #122D68, and a key filter that keeps Enter
// and Escape from closing the dialog.
#pragma once

#include <WorkstationControls/ClassicControls.h>

#include <QColor>
#include <QDialog>
#include <QPointer>
#include <QString>

#include <cstdint>

class QPainter;

namespace workstation {

inline constexpr int kQorDlgCaptionHeight = 30;
inline constexpr int kQorDlgCloseId = 10000;
inline constexpr int kQorDlgCloseWidth = 56;

class CQorDlg_Base : public QDialog {
public:
    explicit CQorDlg_Base(QWidget* parent = nullptr);
    ~CQorDlg_Base() override;

    // The colour a skinned child's background gets (message 1148); an invalid colour leaves the
    // child's background undrawn.
    virtual QColor DrawChildBackground(int childId, const QRect& rect);
    virtual void DrawCaption(QPainter& painter, const QRect& rect);
    virtual void DrawExtra(const QRect& rect, QPainter& painter);

    // Runs the dialog modally; QDialog::Accepted or Rejected.
    int DoModal();

    QColor Background;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // A command of a child button: the close button cancels; others are the dialog's own.
    virtual void OnCommand(int id);

private:
    QPoint dragOffset_;
    bool dragging_ = false;
};

// True when Enter or Escape pressed in `focus` is kept from the dialog: Escape always, Enter
// unless the focus is a multi-line edit that takes Return.
bool QorDlgSwallowsKey(int key, const QWidget* focus);

class CQorDlg_Modal : public CQorDlg_Base {
public:
    explicit CQorDlg_Modal(QWidget* parent = nullptr);

    QColor DrawChildBackground(int childId, const QRect& rect) override;
    void DrawCaption(QPainter& painter, const QRect& rect) override;
    void DrawExtra(const QRect& rect, QPainter& painter) override;

    QString Caption;
    CQorButton* CloseButton() const { return close_.data(); }

protected:
    // Creates the close button; derived dialogs call it first from their own initialisation.
    virtual void OnInitDialog();
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void PlaceCloseButton();

private:
    QPointer<CQorButton> close_;
    bool initialised_ = false;
};

}  // namespace workstation
