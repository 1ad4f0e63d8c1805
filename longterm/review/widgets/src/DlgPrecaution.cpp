// The precautions dialog.
#include <HolterWidgets/DlgPrecaution.h>
#include <HolterWidgets/ReviewFace.h>

#include "SettingsDialogCommon.h"

#include <QFont>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextCursor>

using settingsdlg::Text;

namespace {

constexpr unsigned kPrecautionTitle = 55011;
constexpr unsigned kFirstText = 55012;
constexpr unsigned kLastText = 55019;

}  // namespace

CDlgPrecaution::CDlgPrecaution(QWidget*) : CVelmoraModalBaseDlg(IDD_PRECAUTION, nullptr) { SetTitle(Text(kPrecautionTitle)); }

CDlgPrecaution::~CDlgPrecaution() = default;

QString CDlgPrecaution::PrecautionText() {
    QString text;
    for (unsigned id = kFirstText; id <= kLastText; ++id) text += Text(id) + QStringLiteral("\r\n");
    return text;
}

void CDlgPrecaution::OnInitDialog() {
    CVelmoraModalBaseDlg::OnInitDialog();
    auto* edit = FindChildById<QPlainTextEdit>(IDC_PRECAUTION_TEXT);
    if (!edit) return;
    QFont font(holterwidgets::ReviewFace());
    font.setPixelSize(18);
    font.setWeight(QFont::Bold);
    edit->setFont(font);
    // The client rectangle less 52 pixels left and right, 60 at the top and 20 at the bottom.
    edit->setGeometry(52, 60, width() - 104, height() - 80);
    // Transparent: the dialog's background shows behind the text.
    edit->setFrameShape(QFrame::NoFrame);
    edit->viewport()->setAutoFillBackground(false);
    edit->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    edit->setPlainText(PrecautionText());
    // Nothing selected, the caret at the start.
    edit->moveCursor(QTextCursor::Start);
}
