// The doctor manager dialog.
#include <HolterWidgets/DlgDoctorMgr.h>

#include <HolterWidgets/DlgCaseListSetting.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraEdit.h>
#include <HolterWidgets/VelmoraMessageBox.h>
#include <HolterWidgets/XPGroupBox.h>

#include "SettingsDialogCommon.h"

#include <HolterBase/Globe.h>
#include <HolterBase/HolterGlobalParam.h>
#include <HolterCases/PatientManager.h>
#include <HolterCases/VelmoraDataBaseEx.h>
#include <platform/ui/ImageFiles.h>
#include <platform/ui/MessageBox.h>

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTableWidget>

#include <filesystem>

using settingsdlg::Text;

namespace {

// Keeps the list of doctors, each with a number, a name and an optional signature picture. The
// database is the source: after each successful add, modify or delete the doctors are read again
// and the table is refilled, so a table row is also an index into m_doctors. Selecting a row
// copies the doctor into the text members and loads its picture, and the add and modify steps
// check those texts, write the picture into the signature folder under the doctor's number and
// then store the record. m_pictureChosen tells a picture picked by the user from one loaded with a
// doctor.
constexpr unsigned kDoctorTitle = 8057;
constexpr unsigned kColumnNo = 8014;
constexpr unsigned kColumnName = 8015;
constexpr unsigned kTextMissing = 8013;
constexpr unsigned kDuplicateKey = 8032;
constexpr unsigned kAdded = 8026;
constexpr unsigned kNoticeCaption = 8033;
constexpr unsigned kNoSelectionDelete = 8034;
constexpr unsigned kNoSelectionModify = 8035;
constexpr int kMarkerWidth = 8;

// Whether `path` names a file directly inside the signature folder.
bool InSignatureFolder(const std::string& path) {
    // Both paths are resolved first, so ".." parts and links cannot disguise where the file lies,
    // and the file need not exist. Only a direct child counts: Signatrue/A1.bmp passes,
    // Signatrue/sub/A1.bmp does not. If either path cannot be resolved the answer is false, and
    // OnBnClickedDelete then leaves the file alone.
    if (path.empty()) return false;
    std::error_code ec;
    const auto folder = std::filesystem::weakly_canonical(CDlgDoctorMgr::SignatureFolder().toStdString(), ec);
    if (ec) return false;
    const auto file = std::filesystem::weakly_canonical(path, ec);
    if (ec) return false;
    auto parent = file.parent_path();
    auto base = folder;
    if (base.filename().empty()) base = base.parent_path();  // the folder's trailing "/"
    return parent == base && !file.filename().empty();
}

QString DoctorQ(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

CDlgDoctorMgr::CDlgDoctorMgr(QWidget* parent)
    : CVelmoraModalBaseDlg(IDD_DOCTOR_MGR, parent), m_db(std::make_unique<CVelmoraDataBaseEx>()) {
    settingsdlg::RegisterDialogClasses();
}

CDlgDoctorMgr::~CDlgDoctorMgr() = default;

// The application data path must end with a separator, since the folder name is appended directly.
// Stored records hold full paths built from this name, spelling included; with another name
// InSignatureFolder would no longer recognise the existing files.
QString CDlgDoctorMgr::SignatureFolder() { return DoctorQ(CGlobe::GetAppDataPath()) + QStringLiteral("Signatrue/"); }

// Refuses any key that would change the folder when it becomes a file name: "A1" passes, "a/b" and
// "1..2" do not. An empty key passes, so CheckTexts tests for that beforehand.
bool CDlgDoctorMgr::IsKeySafe(const QString& key) {
    return !key.contains(QLatin1Char('/')) && !key.contains(QLatin1Char('\\')) && !key.contains(QStringLiteral(".."))
           && !key.contains(QChar(0));
}

const std::vector<SDoctorInfo>& CDlgDoctorMgr::Doctors() const { return m_doctors; }

// Row of the doctor last clicked, or -1 when there is none, as after each Refill.
int CDlgDoctorMgr::Selected() const { return m_selected; }

QTableWidget* CDlgDoctorMgr::DoctorList() const { return m_list; }

const QImage& CDlgDoctorMgr::Picture() const { return m_picture; }

void CDlgDoctorMgr::OnInitDialog() {
    CVelmoraModalBaseDlg::OnInitDialog();
    SetTitle(Text(kDoctorTitle));

    m_list = FindChildById<QTableWidget>(IDC_DOCTOR_LIST);
    if (m_list) {
        m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_list->setSelectionMode(QAbstractItemView::SingleSelection);
        m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_list->setShowGrid(true);
        m_list->verticalHeader()->hide();
        m_list->setColumnCount(2);
        m_list->setHorizontalHeaderLabels({Text(kColumnNo), Text(kColumnName)});
        m_list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_list->setColumnWidth(0, 100);
        m_list->setColumnWidth(1, 150);
        // Reacts to clicks rather than to selection changes, so the clearSelection in Refill does
        // not call OnSelectDoctor.
        connect(m_list, &QTableWidget::itemClicked, this, [this] { OnSelectDoctor(); });
    }
    ReadDoctors();
    Refill();

    for (const int id : {IDC_DOCTOR_NO, IDC_DOCTOR_NAME})
        if (auto* edit = FindChildById<CVelmoraEditEx>(id)) edit->SetEdgColor(0xC3B2A1, 0xFB7E15, 0xFFFFFF);

    settingsdlg::SetUpPushButton(*this, IDC_DOCTOR_ADD, [this] { OnBnClickedAdd(); });
    settingsdlg::SetUpPushButton(*this, IDC_DOCTOR_MODIFY, [this] { OnBnClickedModify(); });
    settingsdlg::SetUpPushButton(*this, IDC_DOCTOR_DELETE, [this] { OnBnClickedDelete(); });
    settingsdlg::SetUpPushButton(*this, IDC_DOCTOR_PICTURE, [this] { OnBnClickedChoosePicture(); });
    // OK keeps the caption of its layout.
    if (auto* ok = FindChildById<CVelmoraBTN>(platform::ui::IDOK)) {
        CDlgCaseListSetting::SetButtonStyle(*ok);
        // OK has nothing left to store: add, modify and delete each write to the database as they
        // happen. Texts typed without pressing one of those buttons are not stored.
        connect(ok, &QAbstractButton::clicked, this, [this] {
            UpdateData(true);
            EndDialog(platform::ui::IDOK);
        });
    }
    // For these labels and the group frames below, the control id is also the text id.
    for (const int id : {1441, 1442})
        if (auto* label = FindChildById<QLabel>(id)) label->setText(Text(unsigned(id)));
    for (const int id : {8543, 8542, 8577})
        if (auto* group = FindChildById<CXPGroupBox>(id)) group->SetText(Text(unsigned(id)));
    for (const int id : {1744, 1753}) {
        if (auto* marker = FindChildById<QLabel>(id)) {
            QPalette palette = marker->palette();
            palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
            marker->setPalette(palette);
        }
    }
    InitToolTip();
    // Set only now because resizeEvent can arrive earlier, before the label texts that
    // PlaceMarkers measures are in place.
    m_initialised = true;
    PlaceMarkers();
}

// Empties the list before reading, so a failed read does not leave the former doctors standing as
// if they were current. Callers follow it with Refill to bring the table and the selection in
// line.
void CDlgDoctorMgr::ReadDoctors() {
    m_doctors.clear();
    if (m_db->GetDoctorInfo(m_doctors) != CASE_OK)
        Message(settingsdlg::BuiltInText("无法读取医生列表", "The doctors could not be read"), kNoticeCaption, 1);
}

void CDlgDoctorMgr::Refill() {
    // The old index may point to another doctor or past the end once the list has been read again.
    m_selected = -1;
    if (!m_list) return;
    m_list->clearContents();
    m_list->setRowCount(int(m_doctors.size()));
    for (int i = 0; i < int(m_doctors.size()); ++i) {
        // The table takes ownership of the items; clearContents deletes them on the next refill.
        m_list->setItem(i, 0, new QTableWidgetItem(DoctorQ(m_doctors[std::size_t(i)].DoctorNo)));
        m_list->setItem(i, 1, new QTableWidgetItem(DoctorQ(m_doctors[std::size_t(i)].DoctorName)));
    }
    m_list->clearSelection();
}

// Copies between the two edits and m_first and m_second: true reads the edits, false writes them.
// The button handlers work on the members, so they must call this with true first. A missing edit
// leaves its member unchanged.
void CDlgDoctorMgr::UpdateData(bool fromControls) {
    auto* first = FindChildById<CVelmoraEditEx>(IDC_DOCTOR_NO);
    auto* second = FindChildById<CVelmoraEditEx>(IDC_DOCTOR_NAME);
    if (fromControls) {
        if (first) m_first = first->text();
        if (second) m_second = second->text();
    } else {
        if (first) first->setText(m_first);
        if (second) second->setText(m_second);
    }
}

// A caption id of 0 leaves the caption empty.
void CDlgDoctorMgr::Message(const QString& text, unsigned captionId, int showIcon) {
    CVelmoraMessageBox box(text, captionId ? Text(captionId) : QString(), VELMORA_MB_OK, showIcon, this);
    box.DoModal();
}

void CDlgDoctorMgr::Message(unsigned textId, unsigned captionId, int showIcon) {
    Message(Text(textId), captionId, showIcon);
}

// Tells the user about the first rule broken and returns false; the caller then stops before any
// file or record is written. ignoredIndex is the doctor being modified, so that keeping its own
// number is no duplicate: for the doctor at index 2, the others are compared and 2 is skipped.
// Adding passes -1, which skips nobody.
bool CDlgDoctorMgr::CheckTexts(int ignoredIndex) {
    if (m_first.isEmpty() || m_second.isEmpty()) {
        Message(kTextMissing, 0, 1);
        return false;
    }
    // The key names the signature file: it may not lead out of the signature folder.
    if (!IsKeySafe(m_first)) {
        Message(settingsdlg::BuiltInText("编号不能包含 / \\ 或 ..", "The number may not hold / \\ or .."), 0, 1);
        return false;
    }
    // A second doctor of the same key would take over the first one's signature file.
    const std::string key = m_first.toStdString();
    for (int i = 0; i < int(m_doctors.size()); ++i) {
        if (i != ignoredIndex && m_doctors[std::size_t(i)].DoctorNo == key) {
            Message(kDuplicateKey, 0, 1);
            return false;
        }
    }
    return true;
}

// Saves m_picture as the key's .bmp file and returns its full path in path. True with an empty
// path means there is no picture to store; false means the user has been told and the caller must
// stop. The key must have passed CheckTexts, since it goes into the file name unchanged.
bool CDlgDoctorMgr::WriteSignature(const QString& key, std::string& path) {
    path.clear();
    if (m_picture.isNull()) {
        // A picture the user picked but that did not load is an error, not the same as having no
        // picture.
        if (m_pictureChosen) {
            Message(settingsdlg::BuiltInText("无法读取所选图片", "The chosen picture cannot be read"), 0, 1);
            return false;
        }
        return true;  // no picture: the doctor is stored without one
    }
    const QString folder = SignatureFolder();
    const QString file = folder + key + QStringLiteral(".bmp");
    // A file already stored under this key is replaced.
    if (!QDir().mkpath(folder) || !platform::ui::SaveImageFile(m_picture, file, QStringLiteral("image/bmp"))) {
        Message(settingsdlg::BuiltInText("无法保存签名图片", "The signature picture could not be saved"), 0, 1);
        return false;
    }
    path = file.toStdString();
    return true;
}

// The file is written before the record because the record needs its path. If storing then fails,
// the new file is taken away again.
void CDlgDoctorMgr::OnBnClickedAdd() {
    UpdateData(true);
    if (!CheckTexts(-1)) return;
    SDoctorInfo record;
    record.DoctorNo = m_first.toStdString();
    record.DoctorName = m_second.toStdString();
    // A new doctor gets the picture chosen for it, not the one shown last.
    if (!m_pictureChosen) m_picture = QImage();
    if (!WriteSignature(m_first, record.SignaturePath)) return;
    // Copied because SaveDoctorInfo changes the record's texts in place, so its path could differ
    // afterwards.
    const std::string written = record.SignaturePath;
    if (m_db->SaveDoctorInfo(record) != CASE_OK) {
        if (!written.empty()) std::filesystem::remove(written);  // no stored doctor owns it
        Message(settingsdlg::BuiltInText("无法保存医生", "The doctor could not be stored"), kNoticeCaption, 1);
        return;
    }
    // Cleared only after success: following a failed attempt the chosen picture still counts for
    // the next try. Once it is cleared, a second add does not reuse this picture.
    m_pictureChosen = false;
    Message(kAdded, kNoticeCaption, 0);
    ReadDoctors();
    Refill();
}

void CDlgDoctorMgr::OnBnClickedModify() {
    UpdateData(true);
    if (m_selected < 0 || m_selected >= int(m_doctors.size())) {
        Message(kNoSelectionModify, kNoticeCaption, 0);
        return;
    }
    // Passes the selected index so that a doctor may keep its number.
    if (!CheckTexts(m_selected)) return;
    // Works on a copy of the whole record, so fields without an edit here go back unchanged and
    // m_doctors stays as it was if a step fails.
    SDoctorInfo record = m_doctors[std::size_t(m_selected)];
    record.DoctorNo = m_first.toStdString();
    record.DoctorName = m_second.toStdString();
    // The picture shown for the doctor (its own or one chosen now) under the new key; the file
    // of an old key stays.
    if (!WriteSignature(m_first, record.SignaturePath)) return;
    const SDoctorInfo shown = record;  // the store escapes the record's texts in place
    if (m_db->SaveDoctorInfo(record) != CASE_OK) {
        Message(settingsdlg::BuiltInText("无法保存医生", "The doctor could not be stored"), kNoticeCaption, 1);
        return;
    }
    // The open case's doctors follow the stored change.
    CPatientManager::GetPatientInInstance()->UpdateDoctorInfo(shown);
    m_pictureChosen = false;
    ReadDoctors();
    Refill();
}

void CDlgDoctorMgr::OnBnClickedDelete() {
    if (m_selected < 0 || m_selected >= int(m_doctors.size())) {
        Message(kNoSelectionDelete, kNoticeCaption, 0);
        return;
    }
    // A copy, because the list it comes from is emptied and read again below.
    const SDoctorInfo record = m_doctors[std::size_t(m_selected)];
    // The record goes first, so a doctor never stays without the file it names.
    if (m_db->DeleteDoctorInfo(record) != CASE_OK) {
        Message(settingsdlg::BuiltInText("无法删除医生", "The doctor could not be deleted"), kNoticeCaption, 1);
        return;
    }
    // Only a file of the signature folder is deleted, whatever path the record holds.
    if (InSignatureFolder(record.SignaturePath)) {
        std::error_code ec;
        // With an error code the call does not throw. A file that cannot be removed is left behind
        // without a message, as the record is already gone.
        std::filesystem::remove(record.SignaturePath, ec);
    }
    ReadDoctors();
    Refill();
    // Clears the deleted doctor's texts and picture as well, so that they do not slip into the
    // next doctor added.
    m_first.clear();
    m_second.clear();
    UpdateData(false);
    m_picturePath.clear();
    m_pictureChosen = false;
    ShowPreview();
}

void CDlgDoctorMgr::OnSelectDoctor() {
    if (!m_list) return;
    const QList<QTableWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty()) return;
    // Rows are selected whole and one at a time, so any selected cell gives the right row.
    m_selected = selected.first()->row();
    if (m_selected >= 0 && m_selected < int(m_doctors.size())) {
        const SDoctorInfo& doctor = m_doctors[std::size_t(m_selected)];
        m_first = DoctorQ(doctor.DoctorNo);
        m_second = DoctorQ(doctor.DoctorName);
        m_picturePath = DoctorQ(doctor.SignaturePath);
        // The picture now belongs to the selected doctor. Modify writes it again under the
        // doctor's number, while add drops it unless the user chooses one.
        m_pictureChosen = false;
        ShowPreview();
    }
    UpdateData(false);
}

QString CDlgDoctorMgr::AskPictureFile(const QString& filter) {
    return QFileDialog::getOpenFileName(this, QString(), QString(), filter);
}

void CDlgDoctorMgr::OnBnClickedChoosePicture() {
    const QString file = AskPictureFile(settingsdlg::PictureFilter());
    // An empty name means the user cancelled; the current picture stays.
    if (file.isEmpty()) return;
    m_picturePath = file;
    // Set even before it is known whether the file can be read. If it cannot, WriteSignature
    // refuses to store the doctor.
    m_pictureChosen = true;
    ShowPreview();
}

// Does more than draw: it loads m_picture, which WriteSignature later saves. Callers set
// m_picturePath first, and an empty path or a missing file leaves a null picture and a blank
// frame.
void CDlgDoctorMgr::ShowPreview() {
    m_picture = QImage();
    if (!m_picturePath.isEmpty() && QFileInfo(m_picturePath).isFile()) m_picture.load(m_picturePath);
    auto* frame = FindChildById<QLabel>(IDC_DOCTOR_PREVIEW);
    // The picture has been loaded by now, so storing works even without a preview frame.
    if (!frame) return;
    QPixmap canvas(frame->contentsRect().size());
    canvas.fill(frame->palette().color(frame->backgroundRole()));
    if (!m_picture.isNull()) {
        velmora_def::CRect fitted{0, 0, canvas.width(), canvas.height()};
        // Adjusts the rectangle in place; the picture is drawn into whatever it holds after the
        // call.
        CHolterGlobalParamSingleton::GetImageScaleRect(m_picture, fitted, 0);
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(fitted.left, fitted.top, fitted.right - fitted.left, fitted.bottom - fitted.top),
                          m_picture);
    }
    frame->setPixmap(canvas);
}

// Puts each red marker directly left of its label's text, which counts as ending at the label's
// right edge. For a label from x = 20 with width 100 and a text 40 wide, the text starts at 20 +
// 100 - 40 = 80 and the 8-wide marker goes to x = 72.
void CDlgDoctorMgr::PlaceMarkers() {
    const std::pair<int, int> markers[] = {{1753, 1441}, {1744, 1442}};
    for (const auto& [markerId, labelId] : markers) {
        auto* marker = FindChildById<QLabel>(markerId);
        auto* label = FindChildById<QLabel>(labelId);
        if (!marker || !label) continue;
        const QRect r = label->geometry();
        const int textWidth = QFontMetrics(label->font()).horizontalAdvance(label->text());
        // QRect::right() is left + width - 1, hence the + 1.
        const int right = r.right() + 1 - textWidth;
        marker->setGeometry(right - kMarkerWidth, r.top(), kMarkerWidth, r.height());
        // Keeps the marker above the label, whose area it overlaps.
        marker->raise();
    }
}

void CDlgDoctorMgr::resizeEvent(QResizeEvent* event) {
    CVelmoraModalBaseDlg::resizeEvent(event);
    if (m_initialised) PlaceMarkers();
}
