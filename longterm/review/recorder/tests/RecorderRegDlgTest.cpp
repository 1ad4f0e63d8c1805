// The preparation dialog on folders standing in for cards.
#include "RecorderSupport.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterHost/RecorderCard.h>
#include <HolterHost/RecorderSetup.h>
#include <HolterReport/HolterReportGDI.h>
#include <HolterReport/PlusPages.h>
#include <HolterReport/ReportPageSet.h>
#include <HolterReport/PrintFrame.h>
#include <HolterReport/PrintManager.h>
#include <HolterRecorderUi/RecorderRegDlg.h>
#include <HolterAnalysisManager/ProgressDlg.h>
#include <HolterWidgets/VelmoraEdit.h>

#include <RecorderCards.h>
#include <RecordingPaintDevice.h>

#include <platform/Ini.h>
#include <platform/Time.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/MessageBox.h>
#include <platform/ui/Printing.h>

#include <QPrinter>

#include <QAbstractButton>
#include <QApplication>
#include <QTemporaryDir>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

using namespace recordertest;
using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

// The helpers look controls up by their id in a dialog that is open, so tests call them from the
// function handed to RunModal. Results are then read from the card's files and not from the
// dialog.
class RecorderReg : public ::testing::Test {
protected:
    void TearDown() override { unsetenv("QUENTA_REMOVABLE"); }

    // The text is placed straight after the section line, so each key in it must bring its own CR
    // LF. The folder has the same name at each call.
    fs::path IniCard(const std::string& recordInfo)
    {
        const fs::path card = m_folders.Make("card");
        WriteFile(card / "ConfigInfo.ini", "[RecordInfo]\r\n" + recordInfo);
        return card;
    }
    static QComboBox* List(CRecorderRegDlg& d, int id) { return d.FindChildById<QComboBox>(id); }
    static CVelmoraEditEx* Edit(CRecorderRegDlg& d, int id) { return d.FindChildById<CVelmoraEditEx>(id); }
    // A choice made by the user.
    static void Choose(CRecorderRegDlg& d, int id, int index)
    {
        QComboBox* list = List(d, id);
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_NE(list, nullptr);
        list->setCurrentIndex(index);
        // Qt sends activated just for a choice made by the user, not for setCurrentIndex, so it is
        // sent by hand. A handler connected to that signal would otherwise not run.
        Q_EMIT list->activated(index);
    }
    // Fills in the age but no birth date, and leaves the other lists at what the dialog chose for
    // the card.
    static void FillLiSi(CRecorderRegDlg& d)
    {
        Edit(d, IDC_REG_NAME)->setText(QStringLiteral("Li Si"));
        Edit(d, IDC_REG_NUMBER)->setText(QStringLiteral("123"));
        Edit(d, IDC_REG_AGE)->setText(QStringLiteral("40"));
        d.FindChildById<QDateEdit>(IDC_REG_START_DATE)->setDate(QDate(2024, 5, 1));
        d.FindChildById<QTimeEdit>(IDC_REG_START_TIME)->setTime(QTime(9, 5, 0));
    }
    // Loads the file again at each call, so the answer is what lies on the card at that moment.
    static std::optional<std::string> Key(const fs::path& card, const char* section, const char* key)
    {
        platform::IniDocument ini;
        ini.Load(card / "ConfigInfo.ini");
        return ini.Get(section, key);
    }

    Folders m_folders;
};

// The birthday the dialog is expected to store when just an age is typed: today's month and day in
// an earlier year, without leading zeros. On 2024-5-1 an age of 40 gives "1984-5-1".
std::string BirthdayYearsAgo(int years)
{
    const platform::SystemTime now = platform::LocalNow();
    return std::to_string(now.year - years) + "-" + std::to_string(now.month) + "-" + std::to_string(now.day);
}

}  // namespace

TEST_F(RecorderReg, IniCardTakesThePatientAndTheSetUpAndIsCleared)
{
    const fs::path card = m_folders.Make("card");
    ASSERT_TRUE(recorder_cards::BuildIniCard3(card));
    // Makes sure there is a recording to clear, as the check at the end that the file is gone
    // would otherwise prove nothing.
    ASSERT_TRUE(fs::exists(card / kCardIniSamples));
    // The card is built with CopyFlag 0, for which the dialog first asks about the recording.
    // Setting it to 1 lets the write go through with the closing message alone.
    platform::IniWriteString(card / "ConfigInfo.ini", "RecordInfo", "CopyFlag", "1");
    Offer({card});
    MessageRecorder messages;
    CRecorderRegDlg dialog;
    QStringList progressTitles;
    // RunModal opens the dialog, runs the function while it is open and returns the code the
    // dialog closed with.
    const int code = RunModal(dialog, [&] {
        EXPECT_EQ(dialog.FindChildById<QLabel>(IDC_REG_CARD_FILE)->text(),
                  QString::fromStdString((card / "ConfigInfo.ini").string()));
        EXPECT_EQ(List(dialog, IDC_REG_LEADS)->currentText(), "3");  // recorder type 0
        EXPECT_FALSE(List(dialog, IDC_REG_LEADS)->isEnabled());
        EXPECT_FALSE(List(dialog, IDC_REG_VLP)->isEnabled());
        FillLiSi(dialog);
        dialog.resize(720, 530);
        QDir().mkpath(QString::fromUtf8(QUENTA_ARTEFACTS_DIR));
        EXPECT_TRUE(dialog.grab().save((QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/recorder_reg_ini_card.png"))));
        // The clearing's progress dialog shows while the job runs.
        QTimer::singleShot(150, &dialog, [&] {
            // The timer is started before the write because that call returns only when the
            // clearing is done; it fires from the event loop that runs meanwhile. The test has no
            // pointer to the progress dialog and so searches the top-level windows.
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* p = qobject_cast<CProgressDlg*>(w); p && p->isVisible()) {
                    progressTitles << p->GetTitle();
                    p->grab().save((QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/recorder_reg_clearing.png")));
                }
            }
        });
        // A successful write closes the dialog with IDOK by itself, which is why no EndDialog
        // follows here.
        dialog.OnBnClickedWrite();
    });
    EXPECT_EQ(code, platform::ui::IDOK);
    EXPECT_EQ(messages.Texts(), QStringList{T(278)});
    EXPECT_EQ(progressTitles, QStringList{T(261)});
    EXPECT_FALSE(dialog.WarnOnRemoval());
    EXPECT_EQ(Key(card, "RecordInfo", "PatientNumSw"), "0");
    EXPECT_EQ(Key(card, "RecordInfo", "PatientNum"), "00000000123");
    EXPECT_EQ(Key(card, "PatientInfo", "PatientName"), "Li Si");
    EXPECT_EQ(Key(card, "PatientInfo", "Age"), "40");
    // No birth date was entered, so the stored one is worked out from the age of 40.
    EXPECT_EQ(Key(card, "PatientInfo", "Birthday"), BirthdayYearsAgo(40));
    EXPECT_EQ(Key(card, "RecordInfo", "StartTime"), "2024-05-01 09:05:00");
    EXPECT_EQ(Key(card, "RecordInfo", "InitFlag"), "1");
    EXPECT_EQ(Key(card, "RecordInfo", "LeadType"), "0");
    // The same value that a 24-hour recording gets in the late potentials test.
    EXPECT_EQ(Key(card, "RecordInfo", "TimeLength"), "1");
    for (const char* file : {kCardIniSamples, kCardIniPace, kCardIniEvents})
        EXPECT_FALSE(fs::exists(card / file)) << file;
    const std::string picture = ReadFile(card / "Info.dat");
    ASSERT_EQ(picture.size(), kNamePictureBytes);
    EXPECT_TRUE(std::all_of(picture.begin(), picture.end(), [](char c) { return c == 0 || c == 1; }));
    // Bytes of 0 and 1 would also describe a blank picture, so at least one dark pixel is
    // required.
    EXPECT_NE(picture.find('\1'), std::string::npos);
}

// The card already holds number 42. Clearing the field and leaving it as read must both end in
// zeros with switch 1, so the number found on the card is not carried into the next recording.
TEST_F(RecorderReg, AnEmptyOrUnchangedNumberIsStoredAsZerosWithSwitchOne)
{
    for (const char* entered : {"", "00000000042"}) {
        const fs::path card = IniCard("RecorderType=1\r\nPatientNum=00000000042\r\nCopyFlag=1\r\n");
        Offer({card});
        MessageRecorder messages;
        CRecorderRegDlg dialog;
        RunModal(dialog, [&] {
            EXPECT_EQ(Edit(dialog, IDC_REG_NUMBER)->text(), "00000000042");  // shown as read
            Edit(dialog, IDC_REG_NUMBER)->setText(QString::fromLatin1(entered));
            dialog.OnBnClickedWrite();
        });
        EXPECT_EQ(Key(card, "RecordInfo", "PatientNum"), "00000000000") << entered;
        EXPECT_EQ(Key(card, "RecordInfo", "PatientNumSw"), "1") << entered;
        // The next pass builds its card under the same name and must not meet the files written in
        // this one.
        fs::remove_all(card);
    }
}

TEST_F(RecorderReg, LatePotentialsForceTwelveLeads1024HzAnd24Hours)
{
    const fs::path card = IniCard("RecorderType=1\r\nCopyFlag=1\r\n");
    Offer({card});
    MessageRecorder messages;
    CRecorderRegDlg dialog;
    RunModal(dialog, [&] {
        // Moves the length away from 24 hours first, so that the choice below has something to
        // override.
        Choose(dialog, IDC_REG_LENGTH, 2);
        // Late potentials fix the leads and the length: both lists are locked, and the sample rate
        // jumps to 1024.
        Choose(dialog, IDC_REG_VLP, 1);
        EXPECT_FALSE(List(dialog, IDC_REG_LEADS)->isEnabled());
        EXPECT_FALSE(List(dialog, IDC_REG_LENGTH)->isEnabled());
        EXPECT_EQ(List(dialog, IDC_REG_SAMPLE_RATE)->currentText(), "1024");
        // The card stores the pacing channel plus one, because 0 already means that pacing is off;
        // channel 0 is thus written as 1. The expected channel is taken from the same settings
        // object and not from a fixed number.
        Choose(dialog, IDC_REG_PACING, 1);
        dialog.OnBnClickedWrite();
    });
    EXPECT_EQ(Key(card, "RecordInfo", "VLPSwitch"), "1");
    EXPECT_EQ(Key(card, "RecordInfo", "LeadType"), "1");
    // The card holds a code and not the rate: 1 here goes with the 1024 shown in the list.
    EXPECT_EQ(Key(card, "RecordInfo", "SampleRate"), "1");
    EXPECT_EQ(Key(card, "RecordInfo", "TimeLength"), "1");
    // Pacing on with 12 leads: the twelve-lead pacing channel + 1.
    EXPECT_EQ(Key(card, "RecordInfo", "PaceSwitch"), std::to_string(CEnvSingleton::Instance()->GetPaceChannel12() + 1));
}

// Cancelling the question closes the dialog with IDCANCEL, without a call from the test. The
// fields are filled in first, so a write that went ahead in spite of the answer would change the
// snapshot.
TEST_F(RecorderReg, NotYetCopiedRecordingIsAskedAboutAndCancelLeavesTheCard)
{
    const fs::path card = m_folders.Make("card");
    ASSERT_TRUE(recorder_cards::BuildIniCard3(card));  // CopyFlag 0
    Offer({card});
    const auto before = Snapshot(card);
    MessageRecorder messages;
    // The answer has to be in place before the dialog opens, since the question comes up inside
    // the write call.
    messages.answers = {platform::ui::IDCANCEL};
    CRecorderRegDlg dialog;
    const int code = RunModal(dialog, [&] {
        FillLiSi(dialog);
        dialog.OnBnClickedWrite();
    });
    EXPECT_EQ(code, platform::ui::IDCANCEL);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, T(43554));
    EXPECT_EQ(messages.boxes[0].layout, VELMORA_MB_OKCANCEL);
    EXPECT_EQ(Snapshot(card), before);
}

// The same card serves both parts. The first cancels and shows that the card is unchanged, so the
// second starts from the same recording and goes on to the write.
TEST_F(RecorderReg, SetupFileCardWithARecordingIsAskedAboutFirst)
{
    const fs::path card = m_folders.Make("card");
    ASSERT_TRUE(recorder_cards::BuildSetupFileCard3(card));
    // Filled with zeros, so the values checked at the end must come from the write.
    WriteFile(card / kCardSetupSystem, std::string(1024, '\0'));
    Offer({card});
    const auto before = Snapshot(card);
    {
        MessageRecorder messages;
        messages.answers = {platform::ui::IDCANCEL};
        CRecorderRegDlg dialog;
        EXPECT_EQ(RunModal(dialog, [&] { dialog.OnBnClickedWrite(); }), platform::ui::IDCANCEL);
        EXPECT_EQ(messages.Texts(), QStringList{T(43554)});
        EXPECT_EQ(Snapshot(card), before);
    }
    // No answer is prepared this time, and the recorder's default lets the write continue: the
    // question is followed by the closing message.
    MessageRecorder messages;
    CRecorderRegDlg dialog;
    const int code = RunModal(dialog, [&] {
        EXPECT_EQ(List(dialog, IDC_REG_RECORDER_TYPE)->currentText(), T(263));
        EXPECT_EQ(List(dialog, IDC_REG_LEADS)->currentText(), "12");
        EXPECT_EQ(List(dialog, IDC_REG_SAMPLE_RATE)->currentText(), "256");
        FillLiSi(dialog);
        dialog.OnBnClickedWrite();
    });
    EXPECT_EQ(code, platform::ui::IDOK);
    EXPECT_EQ(messages.Texts(), (QStringList{T(43554), T(278)}));
    const std::string sys = ReadFile(card / kCardSetupSystem);
    ASSERT_EQ(sys.size(), 1024u);
    EXPECT_EQ(static_cast<uint8_t>(sys[511]), 0xCC);
    // The s suffix makes a string of six characters with the closing zero included. A plain
    // literal would be compared up to its first zero, five characters, and would not match. The
    // name starts at offset 512, the first byte of the header.
    EXPECT_EQ(sys.substr(512, 6), "Li Si\0"s);
    EXPECT_EQ(static_cast<uint8_t>(sys[817]), 12);
    // Low byte first: 0x00 | 0x01 << 8 is 256, as the shift binds tighter than the or.
    EXPECT_EQ(static_cast<uint8_t>(sys[818]) | static_cast<uint8_t>(sys[819]) << 8, 256);
    EXPECT_EQ(static_cast<uint8_t>(sys[855]), 24);
    EXPECT_FALSE(fs::exists(card / kCardSetupSamples));
    EXPECT_FALSE(fs::exists(card / kCardSetupPace));
}

// Runs once for each kind of card, because the date has to be refused before either writer touches
// the files.
TEST_F(RecorderReg, BirthDateTomorrowIsRefusedWithTheCardUntouched)
{
    for (bool setupCard : {false, true}) {
        const fs::path card = m_folders.Make(setupCard ? "setup" : "ini");
        if (setupCard)
            WriteFile(card / kCardSetupSystem, std::string(1024, '\7'));
        else
            WriteFile(card / "ConfigInfo.ini", "[RecordInfo]\r\nRecorderType=1\r\nCopyFlag=1\r\nPatientNum=7\r\n");
        Offer({card});
        const auto before = Snapshot(card);
        MessageRecorder messages;
        CRecorderRegDlg dialog;
        const int code = RunModal(dialog, [&] {
            FillLiSi(dialog);
            // Mode 1 swaps the age field for the birth date field; the age typed by FillLiSi stays
            // behind in the hidden field.
            Choose(dialog, IDC_REG_AGE_MODE, 1);
            EXPECT_TRUE(dialog.FindChildById<QDateEdit>(IDC_REG_BIRTH)->isVisible());
            EXPECT_FALSE(Edit(dialog, IDC_REG_AGE)->isVisible());
            // One day ahead is the smallest step that must be refused, since a birth today is a
            // valid age of 0.
            dialog.FindChildById<QDateEdit>(IDC_REG_BIRTH)->setDate(QDate::currentDate().addDays(1));
            dialog.OnBnClickedWrite();
            EXPECT_TRUE(dialog.isVisible());  // the dialog stays for another try
            // The refusal keeps the dialog open, so the test has to close it for RunModal to
            // return. The IDCANCEL checked below comes from here.
            dialog.EndDialog(platform::ui::IDCANCEL);
        });
        EXPECT_EQ(code, platform::ui::IDCANCEL);
        EXPECT_EQ(messages.Texts(), QStringList{T(277)}) << setupCard;
        EXPECT_EQ(Snapshot(card), before) << setupCard;
    }
}

TEST_F(RecorderReg, BirthDateModeWritesTheAgeReachedToday)
{
    const fs::path card = IniCard("RecorderType=1\r\nCopyFlag=1\r\n");
    Offer({card});
    MessageRecorder messages;
    CRecorderRegDlg dialog;
    const QDate today = QDate::currentDate();
    // With today as 2024-5-1 this is 1994-5-2. The difference of the years is 30 but the birthday
    // is a day away, so 29 must be written.
    const QDate birth = today.addYears(-30).addDays(1);  // the 30th birthday is tomorrow
    RunModal(dialog, [&] {
        // Types an age of 40, which must not reach the card once the birth date mode is chosen.
        FillLiSi(dialog);
        Choose(dialog, IDC_REG_AGE_MODE, 1);
        dialog.FindChildById<QDateEdit>(IDC_REG_BIRTH)->setDate(birth);
        dialog.OnBnClickedWrite();
    });
    EXPECT_EQ(Key(card, "PatientInfo", "Age"), "29");
    EXPECT_EQ(Key(card, "PatientInfo", "Birthday"),
              std::to_string(birth.year()) + "-" + std::to_string(birth.month()) + "-" + std::to_string(birth.day()));
}

TEST_F(RecorderReg, PrintButtonPreviewsTheOneRecordCardPage)
{
    // A PDF printer of its own, whether or not the machine has a default printer.
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("card.pdf"));
    // Kept to put the variable back at the end, as it outlives this test.
    const QByteArray saved = qgetenv("QUENTA_PRINTER_PDF");
    qputenv("QUENTA_PRINTER_PDF", pdf.toUtf8());
    const platform::ui::PrinterSource previousSource =
        platform::ui::SetPrinterSource([pdf] { return platform::ui::PdfPrinter(pdf.toUtf8().constData()); });
    Offer({IniCard("RecorderType=0\r\nCopyFlag=1\r\n")});
    MessageRecorder messages;
    CRecorderRegDlg dialog;
    RunModal(dialog, [&] {
        auto* print = dialog.FindChildById<QAbstractButton>(IDC_REG_PRINT);
        ASSERT_NE(print, nullptr);
        EXPECT_TRUE(print->isEnabled());
        // The click opens the preview and returns while it is still showing, so the preview can be
        // looked up among the top-level windows below.
        print->click();
        CPreviewPrint* preview = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* shown = qobject_cast<CPreviewPrint*>(widget); shown != nullptr && shown->isVisible())
                preview = shown;
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->PageCount(), 1u);
        // The record card: a portrait page, the report library's record card page as it draws it
        // on a page of that size (its content is checked with the report library's tests).
        const QImage image = preview->PageImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(image.isNull());
        EXPECT_LT(image.width(), image.height());
        // The comparison page has the preview's size, pixel format and dots per metre. The drawing
        // is scaled by these, so a difference in one of them would make the pixels differ though
        // the content is the same.
        QImage card(image.size(), QImage::Format_RGB32);
        card.fill(Qt::white);
        card.setDotsPerMeterX(image.dotsPerMeterX());
        card.setDotsPerMeterY(image.dotsPerMeterY());
        {
            // The inner block ends the device context, and with it the painting, before the image
            // is compared.
            platform::ui::DeviceContext dc(&card);
            dc.SetBkMode(platform::ui::TRANSPARENT);
            CPrintInfo info;
            info.m_rectDraw = RECT{0, 0, card.width(), card.height()};
            info.m_bPreview = true;
            info.m_nCurPage = 1;
            CPrintManager::GetInstance()->PrintRecordCard(&dc, &info);
        }
        QImage blank(image.size(), QImage::Format_RGB32);
        blank.fill(Qt::white);
        // Two blank pages would be equal too, so the comparison page must first be shown to have
        // something drawn on it.
        EXPECT_NE(card, blank);
        // The card's texts are there for the page to carry: its title, the labels of the fields
        // to fill in (the name, the patient number, sex, age and the recording's start), the
        // notes under their heading and the diary's column headings. Both page sets: the direct
        // set drawn on a recording page, and the image set's card (what the preview shows) drawn
        // by its own card routine with the painter and scale its page image gets, on a recording
        // page instead of the picture, so that its texts can be read.
        for (const bool imageSet : {false, true}) {
            SCOPED_TRACE(imageSet ? "image set" : "direct set");
            // Records the drawn texts instead of pixels, at the size and resolution of the
            // preview, so each label can be searched for.
            RecordingPaintDevice texts(image.width(), image.height(), image.logicalDpiX());
            platform::ui::DeviceContext dc(&texts);
            CPrintInfo info;
            info.m_rectDraw = RECT{0, 0, image.width(), image.height()};
            info.m_bPreview = true;
            info.m_nCurPage = 1;
            if (imageSet) {
                CReportPainterPlus painter(CReportPageSet::GetLoMetric(&dc), &dc);
                report_plus::DrawRecordCard(painter, QRectF(0, 0, image.width(), image.height()), &info);
            } else {
                CHolterReportGDI direct;
                direct.PrintRecordCard(&dc, &info);
            }
            // Field labels are pieces of a list ended by backslashes: name, patient number, sex,
            // age; the recording's start.
            const auto piece = [](unsigned id, int k) { return T(id).split(QLatin1Char('\\')).value(k); };
            for (const QString& text : {T(49645), piece(49541, 0), piece(49541, 1), piece(49541, 3), piece(49541, 4),
                                        piece(49542, 0), T(49644), T(49648), T(49655), T(49557), T(49656)})
                EXPECT_NE(texts.FindText(text), nullptr) << text.toStdString();
        }
        // Above the footer, whose print time may change between the two drawings.
        const int aboveFooter = image.height() * 19 / 20;
        EXPECT_EQ(image.copy(0, 0, image.width(), aboveFooter), card.copy(0, 0, card.width(), aboveFooter));
        QDir().mkpath(QString::fromUtf8(QUENTA_ARTEFACTS_DIR));
        image.save((QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/recorder_reg_record_card_preview.png")));
        // The preview goes before the dialog it was opened from.
        preview->OnPreviewClose();
        dialog.EndDialog(platform::ui::IDCANCEL);
    });
    // Objects handed to deleteLater are destroyed now, while the test's printer source and PDF
    // folder still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::ui::SetPrinterSource(previousSource);
    // A null array means the variable was not set at all, which differs from set but empty; it is
    // then removed again and not left as an empty value.
    if (saved.isNull())
        qunsetenv("QUENTA_PRINTER_PDF");
    else
        qputenv("QUENTA_PRINTER_PDF", saved);
}

TEST_F(RecorderReg, ReadOnlySetUpNoCardAndANonDigitAreReported)
{
    const fs::path card = IniCard("RecorderType=0\r\nCopyFlag=1\r\n");
    // Leaves the file readable, so the dialog can still show the card's set-up and it is the write
    // that is refused.
    fs::permissions(card / "ConfigInfo.ini", fs::perms::owner_read);
    Offer({card});
    const auto before = Snapshot(card);
    MessageRecorder messages;
    CRecorderRegDlg dialog;
    RunModal(dialog, [&] {
        dialog.OnBnClickedWrite();
        Edit(dialog, IDC_REG_AGE)->setFocus();
        // The digit is accepted, then the letter brings message 179 and empties the whole field,
        // the 4 included.
        QTest::keyClicks(Edit(dialog, IDC_REG_AGE), QStringLiteral("4x"));
        EXPECT_TRUE(Edit(dialog, IDC_REG_AGE)->text().isEmpty());
        // The dialog has stayed open after the first refusal. Withdrawing the card before the
        // second write shows that the write looks for the card again.
        Offer({});
        dialog.OnBnClickedWrite();
        dialog.EndDialog(platform::ui::IDCANCEL);
    });
    // A lower bound, with the last message taken from the end of the list, so further messages in
    // between do not break the test.
    ASSERT_GE(messages.boxes.size(), 3u);
    EXPECT_EQ(messages.boxes[0].text, T(279));
    EXPECT_EQ(messages.boxes[1].text, T(179));
    EXPECT_EQ(messages.boxes.back().text, T(317));
    EXPECT_EQ(Snapshot(card), before);
}

TEST_F(RecorderReg, CardsInsertedAndRemovedWhileOpenAreAnnounced)
{
    Offer({});
    MessageRecorder messages;
    CRecorderRegDlg dialog;
    // The folder exists from here on but is not offered yet, so the dialog opens without a card.
    const fs::path card = IniCard("RecorderType=1\r\nPatientNum=00000000042\r\n");
    RunModal(dialog, [&] {
        EXPECT_FALSE(dialog.Card().Found);
        auto* label = dialog.FindChildById<QLabel>(IDC_REG_CARD_FILE);
        EXPECT_EQ(label->text(), T(180));
        EXPECT_FALSE(List(dialog, IDC_REG_LEADS)->isEnabled());
        // With no card there is no recorder type to fill the list from, so it is empty as well as
        // locked.
        EXPECT_EQ(List(dialog, IDC_REG_LEADS)->count(), 0);
        dialog.resize(720, 530);
        QDir().mkpath(QString::fromUtf8(QUENTA_ARTEFACTS_DIR));
        EXPECT_TRUE(dialog.grab().save((QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/recorder_reg_no_card.png"))));

        Offer({card});
        // The wait keeps the event loop running for up to five seconds, so the dialog's own watch
        // notices the card without a call from the test.
        EXPECT_TRUE(QTest::qWaitFor([&] { return messages.Texts().contains(T(318)); }, 5000));
        EXPECT_EQ(dialog.WatchState(), 1);
        // The new card's values are read into the open dialog: its number appears, and type 1
        // brings 12 leads.
        EXPECT_EQ(Edit(dialog, IDC_REG_NUMBER)->text(), "00000000042");
        EXPECT_EQ(List(dialog, IDC_REG_LEADS)->currentText(), "12");

        // Taking the card away leaves the dialog open and sets the label back to the text for no
        // card.
        Offer({});
        EXPECT_TRUE(QTest::qWaitFor([&] { return messages.Texts().contains(T(317)); }, 5000));
        EXPECT_EQ(dialog.WatchState(), 0);
        EXPECT_EQ(label->text(), T(180));
        dialog.EndDialog(platform::ui::IDCANCEL);
    });
    // Exactly one message for each change, in this order, although the watch goes on running while
    // the test waits.
    EXPECT_EQ(messages.Texts(), (QStringList{T(318), T(317)}));
}
