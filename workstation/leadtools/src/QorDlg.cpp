// The skinned dialog base of the classic lead-tool dialogs.
#include <WorkstationLeadTools/QorDlg.h>

#include <WorkstationControls/ClassicControls.h>
#include <WorkstationDrawing/Fonts.h>
#include <platform/ui/Layout.h>

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace workstation {

// Tells which keys the dialog keeps to itself, so that neither Escape nor Return closes it through
// QDialog's defaults. Escape is always taken; Return and Enter are left to a multi-line edit that
// can be written to.
bool QorDlgSwallowsKey(int key, const QWidget* focus)
{
    if (key == Qt::Key_Escape) return true;
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    // A multi-line edit keeps its line breaks.
    if (const auto* text = qobject_cast<const QTextEdit*>(focus)) return text->isReadOnly();
    // A null focus fails both casts, so Return is swallowed then too.
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(focus)) return plain->isReadOnly();
    return true;
}

CQorDlg_Base::CQorDlg_Base(QWidget* parent) : QDialog(parent), Background(0xF6, 0xF7, 0xF9)
{
    // Without a system frame, the class moves the window itself through the mouse handlers below.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // Keys reach the focus widget before the dialog: the filter sees them first, as the classic
    // dialogs' message pre-translation did.
    qApp->installEventFilter(this);
}

CQorDlg_Base::~CQorDlg_Base()
{
    // qApp is null once the application object is gone.
    if (qApp != nullptr) qApp->removeEventFilter(this);
}

int CQorDlg_Base::DoModal() { return exec(); }

QColor CQorDlg_Base::DrawChildBackground(int, const QRect&) { return Background; }

void CQorDlg_Base::DrawCaption(QPainter&, const QRect&) {}

void CQorDlg_Base::DrawExtra(const QRect&, QPainter&) {}

// The filter sits on the application and sees the events of every widget, so it acts only on this
// dialog and the widgets inside it. Everything else passes on unchanged.
bool CQorDlg_Base::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends ShortcutOverride ahead of the key press. Accepting it keeps the key from triggering
    // a shortcut, and the key press that follows is swallowed in turn.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget != nullptr && (widget == this || isAncestorOf(widget))) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (QorDlgSwallowsKey(key->key(), widget)) {
                event->accept();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool CQorDlg_Base::event(QEvent* event)
{
    if (event->type() == QorMessage::Type()) {
        auto* message = static_cast<QorMessage*>(event);
        // A child asks for the colour behind it: first carries its id and second the address of a
        // QRect, or zero for none.
        if (message->message == kQorMsgDrawItem) {
            const auto* rect = reinterpret_cast<const QRect*>(message->second);
            const QColor colour = DrawChildBackground(int(message->first), rect != nullptr ? *rect : QRect());
            // 0 stands for no colour. It cannot be mistaken for black, because rgb() includes the
            // alpha byte and opaque black is 0xFF000000.
            message->result = colour.isValid() ? intptr_t(colour.rgb()) : 0;
            return true;
        }
    }
    return QDialog::event(event);
}

void CQorDlg_Base::keyPressEvent(QKeyEvent* event)
{
    // Here the receiver is the dialog, so the decision is made by the widget that holds the focus.
    if (QorDlgSwallowsKey(event->key(), focusWidget())) return event->accept();
    QDialog::keyPressEvent(event);
}

void CQorDlg_Base::mousePressEvent(QMouseEvent* event)
{
    // The caption band drags the window.
    if (event->button() == Qt::LeftButton && event->position().y() < kQorDlgCaptionHeight) {
        dragging_ = true;
        // The distance from the window's corner to the pointer stays fixed during the drag. A
        // window at 100,100 grabbed at 150,110 keeps 50,10, and a pointer at 170,120 then puts it
        // at 120,110.
        dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
        return event->accept();
    }
    QDialog::mousePressEvent(event);
}

void CQorDlg_Base::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_) return move(event->globalPosition().toPoint() - dragOffset_);
    QDialog::mouseMoveEvent(event);
}

void CQorDlg_Base::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing any button ends the drag.
    dragging_ = false;
    QDialog::mouseReleaseEvent(event);
}

void CQorDlg_Base::OnCommand(int id)
{
    if (id == kQorDlgCloseId) reject();
}

CQorDlg_Modal::CQorDlg_Modal(QWidget* parent) : CQorDlg_Base(parent) { Background = QColor(0xF6, 0xF7, 0xF9); }

// Builds the close button once. A derived dialog calls this first and then adds its own controls.
void CQorDlg_Modal::OnInitDialog()
{
    if (close_) return;
    close_ = new CQorButton(this);
    platform::ui::SetControlId(close_, kQorDlgCloseId);
    close_->setObjectName(QStringLiteral("QorDlgClose"));
    close_->setText(QStringLiteral("×"));
    close_->setStyleSheet(QStringLiteral("color: #F6F7F9; font-size: 18px;"));
    // The click goes through OnCommand, so the button and the command id close the dialog in the
    // same way.
    QObject::connect(close_.data(), &QPushButton::clicked, this, [this] { OnCommand(kQorDlgCloseId); });
    PlaceCloseButton();
    close_->show();
}

void CQorDlg_Modal::showEvent(QShowEvent* event)
{
    // Controls are built at the first show, when the derived class is complete. The flag is set
    // before the call so that a show event during the build cannot start it again.
    if (!initialised_) {
        initialised_ = true;
        OnInitDialog();
    }
    PlaceCloseButton();
    CQorDlg_Base::showEvent(event);
}

void CQorDlg_Modal::PlaceCloseButton()
{
    // A resize can come before the first show, when there is no button yet.
    if (close_) close_->setGeometry(width() - kQorDlgCloseWidth, 0, kQorDlgCloseWidth, kQorDlgCaptionHeight);
}

QColor CQorDlg_Modal::DrawChildBackground(int childId, const QRect& rect)
{
    // The caption buttons let the band show through.
    if (childId >= 10000 && childId <= 10002) return QColor();
    return CQorDlg_Base::DrawChildBackground(childId, rect);
}

void CQorDlg_Modal::DrawCaption(QPainter& painter, const QRect& rect)
{
    const QRect band(rect.left(), rect.top(), rect.width(), kQorDlgCaptionHeight);
    painter.fillRect(band, QColor(0x3D, 0x5A, 0x99));
    // The band is painted even without a caption text.
    if (Caption.isEmpty()) return;
    const auto& fonts = GetStandardFonts();
    painter.setFont(fonts[4]);
    painter.setPen(QColor(0xF6, 0xF7, 0xF9));
    painter.drawText(band.adjusted(10, 0, -kQorDlgCloseWidth, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     Caption);
}

void CQorDlg_Modal::DrawExtra(const QRect&, QPainter&) {}

// The order matters: the background covers everything, the caption band and border go over it, and
// DrawExtra paints last, on top.
void CQorDlg_Modal::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect client = rect();
    painter.fillRect(client, Background);
    DrawCaption(painter, client);
    painter.setPen(QPen(QColor(0x12, 0x2D, 0x68), 1));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel past the given width and height, so without the -1 its
    // right and bottom edges would fall outside the window.
    painter.drawRect(client.adjusted(0, 0, -1, -1));
    DrawExtra(client, painter);
}

void CQorDlg_Modal::resizeEvent(QResizeEvent* event)
{
    CQorDlg_Base::resizeEvent(event);
    if (!isMinimized()) PlaceCloseButton();
}

void CQorDlg_Modal::closeEvent(QCloseEvent* event)
{
    // The system close cancels.
    event->accept();
    // Closing by the system ends with the same rejected result as the close button.
    reject();
}

}  // namespace workstation
