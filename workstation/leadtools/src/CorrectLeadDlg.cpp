// Lead correction: the codes, the correction panel, the preview and the dialog.
#include <WorkstationLeadTools/CorrectLeadDlg.h>

#include <WorkstationCases/ItMgrFiles.h>
#include <WorkstationControls/ClassicControls.h>
#include <WorkstationDrawing/Fonts.h>
#include <WorkstationMeasure/SharedImageLists.h>
#include <WorkstationReview/EcgWavePanel.h>
#include <WorkstationTexts/LangText.h>
#include <platform/Text.h>
#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <filesystem>
#include <platform/ui/Translator.h>

namespace workstation {
namespace {

constexpr int kTextFileMissing = 143;  // "文件不存在！"

struct SPosition {
    const char* Label;
    int X, Y;
};
constexpr std::array<SPosition, kCorrectPositions> kPositions = {{
    {"RA", 38, 58},   {"LA", 248, 58},  {"LL", 268, 308}, {"V1", 113, 162}, {"V2", 180, 162},
    {"V3", 247, 162}, {"V4", 195, 266}, {"V5", 264, 266}, {"V6", 333, 266}, {"V7", 335, 165},
    {"V8", 404, 165}, {"V9", 473, 165}, {"V3R", 113, 266}, {"V4R", 44, 266}, {"V5R", 13, 220},
}};
constexpr int kButtonWidth = 64, kButtonHeight = 34;

bool LimbButton(int id) { return id >= 5003 && id <= 5005; }
bool ChestButton(int id) { return id >= 5006 && id <= 5011; }

}  // namespace

int ChannelPairCode(int a, int b)
{
    if (a > b) std::swap(a, b);
    if (a < 6 || b > 17 || a == b) return kCorrectionNone;
    // Three runs, each in order of a and then b: both in 6..11, a in 6..11 with b in 12..17,
    // both in 12..17.
    if (b <= 11) {
        int code = 3;
        for (int x = 6; x < a; ++x) code += 11 - x;
        return code + (b - a - 1);
    }
    if (a <= 11) return 18 + (a - 6) * 6 + (b - 12);
    int code = 54;
    for (int x = 12; x < a; ++x) code += 17 - x;
    return code + (b - a - 1);
}

bool ChannelPairOfCode(int code, int& a, int& b)
{
    if (code < 3 || code > 68) return false;
    for (int x = 6; x <= 17; ++x)
        for (int y = x + 1; y <= 17; ++y)
            if (ChannelPairCode(x, y) == code) {
                a = x;
                b = y;
                return true;
            }
    return false;
}

int PositionPairCode(int first, int second)
{
    if (first < 0 || second < 0 || first >= kCorrectPositions || second >= kCorrectPositions || first == second)
        return kCorrectionNone;
    const int low = std::min(first, second), high = std::max(first, second);
    if (high <= 2) return low == 0 ? (high == 1 ? 0 : 1) : 2;
    if (low >= 3) return ChannelPairCode(low + 3, high + 3);
    return kCorrectionNone;
}

bool ApplyLeadCorrection(CNaviDrawWave& strip, int code)
{
    if (strip.Record == nullptr || strip.Record->Wave.Samples == nullptr) return false;
    const int leads = NaviRecordLeadCount(*strip.Record);
    if (code >= 0 && code <= 2) {
        if (leads < 6) return false;
        switch (code) {
        case 0:  // right and left arm
            strip.SwapLeads(1, 2);
            strip.SwapLeads(3, 4);
            strip.InvertLead(0);
            break;
        case 1:  // right arm and left leg
            strip.InvertLead(0);
            strip.InvertLead(1);
            strip.InvertLead(2);
            strip.SwapLeads(0, 2);
            strip.SwapLeads(3, 5);
            break;
        default:  // left arm and left leg
            strip.InvertLead(2);
            strip.SwapLeads(0, 1);
            strip.SwapLeads(4, 5);
            break;
        }
        return true;
    }
    int a = 0, b = 0;
    if (!ChannelPairOfCode(code, a, b) || b >= leads) return false;
    strip.SwapLeads(a, b);
    return true;
}

int SaveRecordAsCase(CItCaseRecord& record, QWidget* owner, bool clearEmergency)
{
    // A panel of its own carries the save and its failure display.
    QWidget host(owner);
    host.hide();
    CEcgWavePanel panel(&host, std::filesystem::path());
    panel.BindRecord(&record);
    // The examination keeps its conclusion: a map read from its file carries its beat list where
    // the texts go, which would otherwise be stored in the conclusion's place.
    record.TakeStoredTexts();
    return panel.SaveCaseResult(clearEmergency);
}

// ---- preview ---------------------------------------------------------------------------------

CCorrectPreviewWnd::CCorrectPreviewWnd(QWidget* parent) : COriginalDataWnd(parent)
{
    Title = platform::ui::Translate(QStringLiteral("纠正导联"));
}

// ---- correction panel --------------------------------------------------------------------------

CLeadCorrectWnd::CLeadCorrectWnd(CItCaseRecord* record, int leadsShown, QWidget* target, QWidget* parent)
    : QWidget(parent), record_(record), leadsShown_(leadsShown), target_(target)
{
    for (int p = 0; p < kCorrectPositions; ++p) {
        table_[size_t(p)] = kCorrectButtonFirst + p;
        auto* button = new CQorButton(this);
        const int id = kCorrectButtonFirst + p;
        // An existing child with the id takes the button's place.
        const QRect rect(kPositions[size_t(p)].X, kPositions[size_t(p)].Y, kButtonWidth, kButtonHeight);
        SubclassOrCreateChild(button, this, id, &rect);
        platform::ui::SetControlId(button, id);
        button->setText(QString::fromLatin1(kPositions[size_t(p)].Label));
        QObject::connect(button, &QPushButton::clicked, this, [this, id] { OnCommand(id); });
        buttons_[size_t(p)] = button;
    }
    // Fewer than 18 leads: the buttons of the channels the preview does not show are hidden.
    if (leadsShown_ < 18)
        for (int p = std::max(leadsShown_ - 3, 0); p < kCorrectPositions; ++p) buttons_[size_t(p)]->hide();
    save_ = new CQorButton(this);
    platform::ui::SetControlId(save_, kCorrectionSave);
    save_->setText(platform::ui::Translate(QStringLiteral("保存")));
    cancel_ = new CQorButton(this);
    platform::ui::SetControlId(cancel_, kCorrectionClose);
    cancel_->setText(platform::ui::Translate(QStringLiteral("取消")));
    QObject::connect(save_.data(), &QPushButton::clicked, this, [this] { OnCommand(kCorrectionSave); });
    QObject::connect(cancel_.data(), &QPushButton::clicked, this, [this] { OnCommand(kCorrectionClose); });
    PlaceButtons();
}

const char* CLeadCorrectWnd::PositionLabel(int position)
{
    return position >= 0 && position < kCorrectPositions ? kPositions[size_t(position)].Label : "";
}

CQorButton* CLeadCorrectWnd::LeadButton(int id) const
{
    const int index = id - kCorrectButtonFirst;
    return index >= 0 && index < kCorrectPositions ? buttons_[size_t(index)].data() : nullptr;
}

int CLeadCorrectWnd::PositionOf(int id) const
{
    for (int p = 0; p < kCorrectPositions; ++p)
        if (table_[size_t(p)] == id) return p;
    return kCorrectPositions;
}

void CLeadCorrectWnd::PlaceButtons()
{
    const QRect client = rect();
    if (cancel_) cancel_->setGeometry(QRect(QPoint(client.right() + 1 - 111, client.bottom() + 1 - 62),
                                            QPoint(client.right() + 1 - 20 - 1, client.bottom() + 1 - 20 - 1)));
    if (save_) save_->setGeometry(QRect(QPoint(client.right() + 1 - 222, client.bottom() + 1 - 62),
                                        QPoint(client.right() + 1 - 131 - 1, client.bottom() + 1 - 20 - 1)));
}

void CLeadCorrectWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceButtons();
}

int CLeadCorrectWnd::PairToCorrectionCode(int firstId, int secondId)
{
    const int first = PositionOf(firstId), second = PositionOf(secondId);
    if (first < kCorrectPositions && second < kCorrectPositions && first != second) {
        // Each button takes the label of the other's position: a label always names the channel
        // the button now stands for.
        if (CQorButton* a = LeadButton(firstId)) {
            a->setText(QString::fromLatin1(PositionLabel(second)));
            a->update();
        }
        if (CQorButton* b = LeadButton(secondId)) {
            b->setText(QString::fromLatin1(PositionLabel(first)));
            b->update();
        }
        std::swap(table_[size_t(first)], table_[size_t(second)]);
    }
    return PositionPairCode(first, second);
}

void CLeadCorrectWnd::OnCommand(int id)
{
    if (id == kCorrectionSave || id == kCorrectionClose) {
        platform::ui::PostWindowMessage(target_, kMsgLeadCorrection, uintptr_t(id), 0);
        return;
    }
    if (pending_ == kCorrectNoPending) {
        pending_ = id;
        return;
    }
    if (pending_ != id && ((LimbButton(pending_) && LimbButton(id)) || (ChestButton(pending_) && ChestButton(id)))) {
        const int code = PairToCorrectionCode(pending_, id);
        pending_ = kCorrectNoPending;
        platform::ui::PostWindowMessage(target_, kMsgLeadCorrection, uintptr_t(code), 0);
    }
    // Any other click leaves the pending button as it is.
}

void CLeadCorrectWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect client = rect();
    painter.fillRect(client, QColor(0xF6, 0xF7, 0xF8));
    painter.setPen(QPen(QColor(0xB5, 0xB5, 0xB5), 1));
    painter.drawRect(client.adjusted(0, 0, -1, -1));
    const auto& fonts = GetStandardFonts();
    painter.setFont(fonts[1]);
    painter.setPen(QColor(0x3D, 0x5A, 0x99));
    painter.drawText(QRect(client.left() + 4, client.top(), client.width() - 8, 20), Qt::AlignLeft | Qt::AlignVCenter,
                     platform::ui::Translate(QStringLiteral("校正：对在导联接错的情况下，后期的补救措施")));
    const CImageList* list = GetImageListByType(GetSharedImageLists(), 27);
    const QImage body = list != nullptr ? list->Image(0) : QImage();
    if (!body.isNull())
        painter.drawImage(QRect(QPoint(client.left() + 1, client.top() + 20), QPoint(client.left() + 510 - 1, client.top() + 344 - 1)),
                           body);
    painter.drawText(QRect(QPoint(client.left() + 429, client.bottom() + 1 - 182), QPoint(client.right(), client.bottom() + 1 - 91)),
                     Qt::AlignLeft | Qt::AlignVCenter, platform::ui::Translate(QStringLiteral("导联调整图")));
}

// ---- dialog ------------------------------------------------------------------------------------

CCorrectLeadDlg::CCorrectLeadDlg(CItCaseRecord* record, CEcgWavePanel* panel, QWidget* parent)
    : CQorDlg_Modal(parent), record_(record), wavePanel_(panel)
{
    Caption = platform::ui::Translate(QStringLiteral("纠正导联"));
    setWindowTitle(Caption);
}

CCorrectLeadDlg::~CCorrectLeadDlg() = default;

void CCorrectLeadDlg::OnInitDialog()
{
    CQorDlg_Modal::OnInitDialog();
    if (preview_) return;
    // The whole screen less 40 pixels at the bottom.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->geometry();
        setGeometry(0, 0, available.width(), std::max(available.height() - 40, 200));
    }
    QRect client = rect();
    client.setTop(client.top() + kQorDlgCaptionHeight);
    client.adjust(20, 20, -20, -20);
    previewRect_ = QRect(QPoint(client.left(), client.top()), QPoint(client.right() + 1 - 598 - 1, client.bottom()));
    panelRect_ = QRect(QPoint(client.right() + 1 - 588, client.top()), QPoint(client.right(), client.top() + 388 - 1));
    originalRect_ = QRect(QPoint(client.right() + 1 - 588, client.top() + 398), QPoint(client.right(), client.bottom()));
    preview_ = new CCorrectPreviewWnd(this);
    platform::ui::SetControlId(preview_, 5000);
    preview_->setGeometry(previewRect_);
    preview_->SetRecord(record_);
    preview_->show();
    original_ = new COriginalDataWnd(this);
    platform::ui::SetControlId(original_, 5001);
    original_->setGeometry(originalRect_);
    original_->SetRecord(record_);
    original_->show();
    const int leadsShown = int(preview_->DrawnLayout & 0xFF);
    panel_ = new CLeadCorrectWnd(record_, leadsShown, this, this);
    platform::ui::SetControlId(panel_, 5002);
    panel_->setGeometry(panelRect_);
    panel_->show();
}

void CCorrectLeadDlg::DrawExtra(const QRect& rect, QPainter& painter)
{
    const QRect body(rect.left(), rect.top() + kQorDlgCaptionHeight, rect.width(), rect.height() - kQorDlgCaptionHeight);
    painter.fillRect(body, QColor(0xDE, 0xDE, 0xDE));
    const QRect inner = body.adjusted(10, 10, -10, -10);
    painter.fillRect(inner, Qt::white);
    painter.setPen(QPen(QColor(0xB5, 0xB5, 0xB5), 1.0));
    painter.drawRect(inner.adjusted(0, 0, -1, -1));
}

bool CCorrectLeadDlg::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t, intptr_t& result)
{
    result = 0;
    if (message != kMsgLeadCorrection) return false;
    const int code = int(wParam);
    if (code == kCorrectionSave) {
        if (wavePanel_ != nullptr && wavePanel_->Record() == record_) {
            saveResult_ = wavePanel_->SaveCaseResult(true);
        } else {
            saveResult_ = record_ != nullptr ? SaveRecordAsCase(*record_, this, true) : -1;
        }
        accept();
        return true;
    }
    if (code == kCorrectionClose) {
        reject();
        return true;
    }
    if (preview_) {
        ApplyLeadCorrection(*preview_, code);
        preview_->CNaviDrawWave::Redraw();
    }
    return true;
}

void CCorrectLeadDlg::done(int code)
{
    if (!finished_) {
        finished_ = true;
        ReloadRecord();
    }
    CQorDlg_Modal::done(code);
}

void CCorrectLeadDlg::ReloadRecord()
{
    if (record_ == nullptr) return;
    std::u16string path;
    int customFile = 0;
    // Whether the record file arrived is told by the file itself, tested below.
    static_cast<void>(CItMgrFiles::GetInstance().DownloadCaseFiles(record_->Check, path, customFile));
    const std::filesystem::path file(platform::Utf16ToUtf8(path));
    std::error_code error;
    const bool present = !path.empty() && std::filesystem::is_regular_file(file, error);
    if (present && record_->LoadFile(file) == kCaseOk) return;
    // A missing file leaves the record as the dialog left it, corrections the file may not hold
    // included; one that cannot be read back leaves it empty. Either way the user is told.
    platform::ui::MessageBox(this, QString::fromUtf8(CLangText::GetInstance().GetText(kTextFileMissing)), QString(),
                             platform::ui::MB_OK);
}

}  // namespace workstation
