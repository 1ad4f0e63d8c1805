// The doctor manager on a real SQLite case database in the test's data home, with signature
// pictures made by the test.
#include <HolterWidgets/DlgDoctorMgr.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraEdit.h>

#include "SettingsDialogsSupport.h"

#include <HolterCases/PatientManager.h>
#include <HolterCases/VelmoraDataBaseEx.h>
#include <platform/ui/MessageBox.h>

#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace settingstest;
namespace fs = std::filesystem;

namespace {

// The doctor's key becomes the file name of the signature, so a separator or .. in it could lead
// out of the signature folder.
const QString kBadKeyMessage = QStringLiteral("编号不能包含 / \\ 或 ..");

// The dialog with the open-file dialog answered by the test.
class DoctorMgr : public CDlgDoctorMgr {
public:
    // The answer stays set until it is changed, so a later click on the picture button would get
    // the same file again.
    QString nextPicture;
    QString lastFilter;

    // A failed ASSERT_TRUE ends only this method. The test that called it goes on.
    void Open() {
        ASSERT_TRUE(LoadHostLayout());
        OnInitDialog();
    }
    void Click(int id) { FindChildById<CVelmoraBTN>(id)->click(); }
    void Type(const QString& key, const QString& name) {
        FindChildById<CVelmoraEditEx>(IDC_DOCTOR_NO)->setText(key);
        FindChildById<CVelmoraEditEx>(IDC_DOCTOR_NAME)->setText(name);
    }
    QString Key() const { return FindChildById<CVelmoraEditEx>(IDC_DOCTOR_NO)->text(); }
    QString Name() const { return FindChildById<CVelmoraEditEx>(IDC_DOCTOR_NAME)->text(); }
    // The path must be set before the click, because AskPictureFile is called while the click is
    // handled.
    void Choose(const QString& file) {
        nextPicture = file;
        Click(IDC_DOCTOR_PICTURE);
    }
    void Select(int row) {
        // selectRow() does not emit itemClicked, so the signal is raised by hand with the first
        // cell of the row.
        DoctorList()->selectRow(row);
        Q_EMIT DoctorList()->itemClicked(DoctorList()->item(row, 0));
    }
    // The index in Doctors() serves as the table row, so this relies on both having the same
    // order. -1 means the key is not there.
    int RowOf(const std::string& key) const {
        for (int i = 0; i < int(Doctors().size()); ++i)
            if (Doctors()[std::size_t(i)].DoctorNo == key) return i;
        return -1;
    }

protected:
    // Takes the place of the file dialog, which would wait for a user, and keeps the filter for
    // the test to check.
    QString AskPictureFile(const QString& filter) override {
        lastFilter = filter;
        return nextPicture;
    }
};

// Pictures of the test: 60 x 30, left half red, right half blue.
class Pictures {
public:
    Pictures() {
        // Width and height differ, and so do the halves, so a swapped size or a mirrored picture
        // would be noticed.
        QImage image(60, 30, QImage::Format_RGB32);
        image.fill(QColor(0, 0, 255));
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x) image.setPixelColor(x, y, QColor(255, 0, 0));
        image.save(Path("sig.png"), "PNG");
        image.save(Path("sig.jpg"), "JPEG", 100);
        // The file is closed when this object goes out of scope at the end of the constructor, so
        // its text is on disk before a test uses it.
        QFile text(Path("notes.txt"));
        text.open(QIODevice::WriteOnly);
        text.write("not a picture");
    }
    QString Path(const char* name) const { return m_folder.filePath(QString::fromLatin1(name)); }

private:
    // The folder and its pictures are deleted with this object, so it has to live as long as the
    // dialog may read them.
    QTemporaryDir m_folder;
};

// The ending is .bmp whatever format was chosen, since signatures are converted when they are
// stored.
fs::path SignatureFile(const std::string& key) {
    return fs::path(CDlgDoctorMgr::SignatureFolder().toStdString()) / (key + ".bmp");
}

// A real BMP file holding the test picture.
void ExpectSignature(const std::string& key) {
    const fs::path file = SignatureFile(key);
    ASSERT_TRUE(fs::is_regular_file(file)) << file;
    // A BMP file begins with "BM", so a PNG or JPEG merely copied under the new name would fail
    // here.
    EXPECT_EQ(ReadFile(file).substr(0, 2), "BM");
    const QImage read(QString::fromStdString(file.string()), "BMP");
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read.size(), QSize(60, 30));
    // The two points lie well inside the red half (x 0 to 29) and the blue half (x 30 to 59).
    EXPECT_EQ(QColor(read.pixel(5, 15)).red(), 255);
    EXPECT_EQ(QColor(read.pixel(55, 15)).blue(), 255);
}

// Reads through a database object of its own, so the result shows what was stored and not what the
// dialog holds. EXPECT_EQ is used because ASSERT_EQ cannot stand in a function that returns a
// value.
std::vector<SDoctorInfo> StoredDoctors() {
    CVelmoraDataBaseEx db;
    std::vector<SDoctorInfo> doctors;
    EXPECT_EQ(db.GetDoctorInfo(doctors), CASE_OK);
    return doctors;
}

// Every file under the data home with its bytes.
std::map<std::string, std::string> Files() {
    std::map<std::string, std::string> files;
    // XDG_DATA_HOME must be set, since a path cannot be built from a null pointer.
    const fs::path home = std::getenv("XDG_DATA_HOME");
    // Comparing two of these maps finds added, removed and changed files alike.
    for (const auto& entry : fs::recursive_directory_iterator(home))
        if (entry.is_regular_file()) files[entry.path().string()] = ReadFile(entry.path());
    return files;
}

}  // namespace

TEST(DoctorMgr, AddModifyAndDeleteRoundTripWithTheirSignatures) {
    Pictures pictures;
    MessageRecorder messages;
    DoctorMgr dialog;
    dialog.Open();
    EXPECT_EQ(dialog.GetTitle(), T(8057));
    EXPECT_EQ(dialog.DoctorList()->horizontalHeaderItem(0)->text(), T(8014));

    dialog.Type(QStringLiteral("D01"), QStringLiteral("王医生"));
    dialog.Choose(pictures.Path("sig.png"));
    EXPECT_TRUE(dialog.lastFilter.startsWith(T(46598) + QStringLiteral(" (*.jpg *.jpeg *.jpe *.jfif *.bmp *.png)")));
    dialog.Click(IDC_DOCTOR_ADD);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, T(8026));
    EXPECT_EQ(messages.boxes[0].caption, T(8033));
    ExpectSignature("D01");

    // The next doctor has no picture of its own: it gets none, not the one shown last.
    dialog.Type(QStringLiteral("D02"), QStringLiteral("李医生"));
    dialog.Click(IDC_DOCTOR_ADD);
    EXPECT_FALSE(fs::exists(SignatureFile("D02")));

    std::vector<SDoctorInfo> stored = StoredDoctors();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].DoctorNo, "D01");
    EXPECT_EQ(stored[0].DoctorName, "王医生");
    // Compared as paths and not as text, so a doubled separator makes no difference.
    EXPECT_EQ(fs::path(stored[0].SignaturePath), SignatureFile("D01"));
    EXPECT_EQ(stored[1].SignaturePath, "");
    ASSERT_EQ(dialog.DoctorList()->rowCount(), 2);
    EXPECT_EQ(dialog.DoctorList()->item(1, 1)->text(), QStringLiteral("李医生"));

    // Selecting shows the doctor and its signature.
    dialog.Select(0);
    EXPECT_EQ(dialog.Key(), QStringLiteral("D01"));
    EXPECT_EQ(dialog.Name(), QStringLiteral("王医生"));
    EXPECT_EQ(dialog.Picture().size(), QSize(60, 30));

    // The open case has the doctor as its advising doctor.
    SDiagnosisInfo openCase;
    // The record is taken from the dialog's own list, so it carries the id the database gave the
    // doctor.
    openCase.AdviceDoctor = dialog.Doctors()[0];
    CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(openCase);

    // A new key and name: the signature goes with the doctor; the file of the old key stays.
    dialog.Type(QStringLiteral("D03"), QStringLiteral("王主任"));
    dialog.Click(IDC_DOCTOR_MODIFY);
    // Overwrites the local copy with the case held by the manager. The new key and name there show
    // that modifying a doctor also updates the open case it advises.
    CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(openCase);
    EXPECT_EQ(openCase.AdviceDoctor.DoctorNo, "D03");
    EXPECT_EQ(openCase.AdviceDoctor.DoctorName, "王主任");
    ExpectSignature("D03");
    EXPECT_TRUE(fs::exists(SignatureFile("D01")));
    stored = StoredDoctors();
    ASSERT_EQ(stored.size(), 2u);
    // The id stays while the key changes, so the row was updated in place and not deleted and
    // added again.
    EXPECT_EQ(stored[0].DoctorId, dialog.Doctors()[0].DoctorId);
    EXPECT_EQ(stored[0].DoctorNo, "D03");
    EXPECT_EQ(stored[0].DoctorName, "王主任");
    EXPECT_EQ(fs::path(stored[0].SignaturePath), SignatureFile("D03"));

    // A JPEG chosen for the second doctor is kept as a BMP.
    dialog.Select(1);
    // Selecting a doctor without a signature clears the picture of the one selected before.
    EXPECT_TRUE(dialog.Picture().isNull());
    dialog.Choose(pictures.Path("sig.jpg"));
    // The key is still D02 here: a doctor's own key does not count as a duplicate.
    dialog.Click(IDC_DOCTOR_MODIFY);
    EXPECT_EQ(ReadFile(SignatureFile("D02")).substr(0, 2), "BM");
    EXPECT_EQ(QImage(QString::fromStdString(SignatureFile("D02").string()), "BMP").size(), QSize(60, 30));

    dialog.Select(dialog.RowOf("D03"));
    dialog.Click(IDC_DOCTOR_DELETE);
    EXPECT_FALSE(fs::exists(SignatureFile("D03")));
    stored = StoredDoctors();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].DoctorNo, "D02");
    // Deleting also empties the edits and the picture, so nothing of the old doctor can slip into
    // the next one added.
    EXPECT_TRUE(dialog.Key().isEmpty());
    EXPECT_TRUE(dialog.Name().isEmpty());
    EXPECT_TRUE(dialog.Picture().isNull());
    // The preview is the frame's background alone.
    const QImage preview = dialog.FindChildById<QLabel>(IDC_DOCTOR_PREVIEW)->pixmap().toImage();
    ASSERT_FALSE(preview.isNull());
    // The points at a quarter and three quarters of the width would be red and blue with the test
    // picture shown. Equal colours mean it is gone.
    EXPECT_EQ(preview.pixel(preview.width() / 4, preview.height() / 2),
              preview.pixel(preview.width() * 3 / 4, preview.height() / 2));
    EXPECT_EQ(dialog.Selected(), -1);
}

TEST(DoctorMgr, KeysThatLeaveTheSignatureFolderAndDuplicatesAreRefusedBeforeAnyFileIsTouched) {
    Pictures pictures;
    {
        // The block ends the life of this database object before the first dialog opens.
        CVelmoraDataBaseEx db;
        SDoctorInfo first;
        first.DoctorNo = "D01";
        first.DoctorName = "First";
        ASSERT_EQ(db.SaveDoctorInfo(first), CASE_OK);
        SDoctorInfo second;
        second.DoctorNo = "D02";
        second.DoctorName = "Second";
        ASSERT_EQ(db.SaveDoctorInfo(second), CASE_OK);
    }
    // With modify set, the change is made to row 1, the doctor D02. Otherwise a new doctor is
    // added.
    struct Case {
        QString key;
        bool modify;
        QString message;
    } cases[] = {
        {QStringLiteral("../x"), false, kBadKeyMessage},
        {QStringLiteral("a/b"), false, kBadKeyMessage},
        {QStringLiteral("a\\b"), false, kBadKeyMessage},
        {QStringLiteral(".."), false, kBadKeyMessage},
        {QStringLiteral("D01"), false, T(8032)},
        {QStringLiteral("../D01"), true, kBadKeyMessage},
        {QStringLiteral("D01"), true, T(8032)},  // the second doctor may not take the first one's key
        {QStringLiteral(""), false, T(8013)},
    };
    for (const Case& c : cases) {
        MessageRecorder messages;
        DoctorMgr dialog;
        dialog.Open();
        // Taken after the dialog has opened, so files made by opening it do not count as changes.
        const auto before = Files();
        // Selecting fills the edits with the stored doctor, so it has to come before typing, or
        // the typed key would be lost.
        if (c.modify) dialog.Select(1);
        dialog.Type(c.key, QStringLiteral("Someone"));
        // A readable picture is chosen in every case, so a signature file would appear if a key
        // were checked only after saving it.
        dialog.Choose(pictures.Path("sig.png"));
        dialog.Click(c.modify ? IDC_DOCTOR_MODIFY : IDC_DOCTOR_ADD);
        EXPECT_EQ(messages.Texts(), QStringList{c.message}) << c.key.toStdString();
        EXPECT_EQ(Files(), before) << c.key.toStdString();
        EXPECT_EQ(StoredDoctors().size(), 2u);
    }
    // Not even the folder was made, so the refusal comes before anything is prepared for writing.
    EXPECT_FALSE(fs::exists(CDlgDoctorMgr::SignatureFolder().toStdString()));
}

TEST(DoctorMgr, MissingSelectionsAndUnreadablePicturesAreAnsweredAndStoreNothing) {
    Pictures pictures;
    MessageRecorder messages;
    DoctorMgr dialog;
    dialog.Open();
    // The steps run in the order of the boxes checked below: modify and delete without a
    // selection, add without a name, then the text file as picture.
    dialog.Click(IDC_DOCTOR_MODIFY);
    dialog.Click(IDC_DOCTOR_DELETE);
    dialog.Type(QStringLiteral("D09"), QString());
    dialog.Click(IDC_DOCTOR_ADD);
    dialog.Type(QStringLiteral("D09"), QStringLiteral("Nine"));
    dialog.Choose(pictures.Path("notes.txt"));
    dialog.Click(IDC_DOCTOR_ADD);
    // The unreadable picture gives one box for choosing and adding together, and the doctor is not
    // stored without it.
    ASSERT_EQ(messages.boxes.size(), 4u);
    EXPECT_EQ(messages.boxes[0].text, T(8035));
    EXPECT_EQ(messages.boxes[0].caption, T(8033));
    EXPECT_EQ(messages.boxes[1].text, T(8034));
    // A missing name gets the same text as a missing key.
    EXPECT_EQ(messages.boxes[2].text, T(8013));
    EXPECT_EQ(messages.boxes[3].text, QStringLiteral("无法读取所选图片"));
    EXPECT_TRUE(StoredDoctors().empty());
    EXPECT_FALSE(fs::exists(SignatureFile("D09")));
}

TEST(DoctorMgr, DeletingADoctorWhosePathLiesElsewhereLeavesThatFileAlone) {
    QTemporaryDir outside;
    // The file lies in a folder of its own, outside the signature folder, and the stored path
    // points straight at it.
    const std::string victim = outside.filePath(QStringLiteral("victim.bmp")).toStdString();
    WriteFile(victim, "keep me");
    {
        CVelmoraDataBaseEx db;
        SDoctorInfo doctor;
        doctor.DoctorNo = "D05";
        doctor.DoctorName = "Imported";
        doctor.SignaturePath = victim;
        ASSERT_EQ(db.SaveDoctorInfo(doctor), CASE_OK);
    }
    MessageRecorder messages;
    DoctorMgr dialog;
    dialog.Open();
    dialog.Select(0);
    dialog.Click(IDC_DOCTOR_DELETE);
    // The foreign path is no error for the user: the doctor is deleted without a message and only
    // the file is left.
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_TRUE(StoredDoctors().empty());
    EXPECT_EQ(ReadFile(victim), "keep me");
}

TEST(DoctorMgr, RequiredMarkersStandLeftOfTheirLabelsText) {
    DoctorMgr dialog;
    dialog.Open();
    // Each pair holds the marker's id and its label's id. The label's id is also the number of its
    // text.
    for (const auto& [markerId, labelId] : {std::pair{1753, 1441}, std::pair{1744, 1442}}) {
        const QLabel* marker = dialog.FindChildById<QLabel>(markerId);
        const QLabel* label = dialog.FindChildById<QLabel>(labelId);
        EXPECT_EQ(label->text(), T(unsigned(labelId)));
        // Measured with the label's own font, since the marker's place depends on the drawn width
        // and not on the width of the widget.
        const int textWidth = QFontMetrics(label->font()).horizontalAdvance(label->text());
        // QRect::right() is the last pixel inside, so 1 is added for the true edge. A label ending
        // at edge 180 with 50 pixels of right-aligned text starts its text at 130, and the marker
        // fills 122 to 129.
        EXPECT_EQ(marker->geometry().right() + 1, label->geometry().right() + 1 - textWidth);
        EXPECT_EQ(marker->width(), 8);
        EXPECT_EQ(marker->geometry().top(), label->geometry().top());
    }
}
