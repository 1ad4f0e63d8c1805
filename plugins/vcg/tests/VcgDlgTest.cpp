// The VCG main dialog through its entry ShowVcgDiaEx, offscreen on 1920 x 1080 with real mouse
// and key events: the fiducial repair of the loaded beat, the parameter list and the captions,
// the pane's messages, button states and playback (on an injected clock), zoom and gain, the
// diagnosis dialog's texts, the refusals of the entry, on PTB s0010_re.
// The WFDB reader names a parameter like a Qt keyword: it comes before any Qt header.
#include "VcgPtbRecord.h"

#include <VelmoraVcgEx/AnalysisVcg.h>
#include <VelmoraVcgEx/DiaVCG.h>
#include <PluginFrame/PrintHost.h>
#include <VelmoraVcgEx/PrintFrameWnd.h>
#include <VelmoraVcgEx/ViewCardiacVector.h>
#include <VelmoraVcgEx/VcgLanguage.h>
#include <VelmoraVcgEx/WndComplexWave.h>
#include <VelmoraVcgEx/WndVcgLook.h>

#include <PluginDialogTools.h>
#include <PluginFrame/PluginTexts.h>
#include <SpecialAnalysisPlugins.h>
#include <platform/ui/Menu.h>
#include <platform/ui/Application.h>
#include <platform/ui/MessageBox.h>
#include <platform/ui/Printing.h>
#include <VelmoraAux/VelmoraAux.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QToolButton>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QPointer>
#include <QWindow>

#include <ArtefactPng.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using plugintest::Control;
using plugintest::FindDialog;
using plugintest::Press;
using plugintest::WriteFile;

constexpr const char* kProduct = "TavrinNET";

QString Artefact(const QString& name) {
  QDir().mkpath(QString::fromUtf8(QUENTA_ARTEFACTS_DIR));
  return (QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/")) + name;
}

fs::path TestFolder() {
  const fs::path dir = fs::temp_directory_path() / ("vcg-dialog-" + std::to_string(getpid()));
  fs::create_directories(dir);
  return dir;
}

// The product folder: the diagnosis dialog in English ([ModuleSet] Language 1), its shipped texts
// put in place by the diagnosis plug-in.
void WriteSettings() {
  const fs::path folder = *plugin::ProductFolder(QString::fromLatin1(kProduct));
  fs::remove(folder / "DiagnoseSet.ini");
  WriteFile(folder / "SystemSet.ini", "[ModuleSet]\nLanguage=1\n[System]\nHospitalName=City Hospital\n");
}

// PTB s0010_re as the workstation's packed ".ecg", a 45-year-old man, at `rate`.
fs::path WritePtb(const char* name, double rate = 1000.0) {
  auto record = PtbWithFrankLeads(false, rate);
  EXPECT_TRUE(record);
  if (!record) return {};
  record->age = 45;
  record->ageUnit = 'Y';
  const fs::path path = TestFolder() / name;
  EXPECT_EQ(WritePackedEcgRecord(path.string().c_str(), record.get()), 0);
  return path;
}

// A ".txt" beat of `n` samples at `rate` with P onset, P offset, QRS onset, QRS offset, T offset.
fs::path WriteTxt(const char* name, int16_t rate, int n, const std::vector<int32_t>& fiducials) {
  std::string b(kVcgTxtHeadBytes, '\0');
  const int16_t channels = 3;
  const int32_t duration = n * 1000 / rate;
  std::memcpy(b.data(), &rate, 2);
  std::memcpy(b.data() + 2, &channels, 2);
  std::memcpy(b.data() + 4, &duration, 4);
  for (std::size_t k = 0; k < 5; ++k) std::memcpy(b.data() + 8 + 4 * k, &fiducials[k], 4);
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < n; ++i) {
      const int16_t v = static_cast<int16_t>((c + 1) * 100 * ((i / 50) % 2 ? 1 : -1));
      b.append(reinterpret_cast<const char*>(&v), 2);
    }
  const fs::path path = TestFolder() / name;
  WriteFile(path, b);
  return path;
}

struct Outcome {
  std::u16string feature;
  std::u16string conclusion;
  std::vector<platform::ui::MessageBoxRequest> boxes;
  bool shown = false;
  // The host program's main window: hidden while the dialog or a message showed, shown after.
  bool hostHidden = true;
  bool hostShownAfter = false;
};

// The host's window as the program's main window for a scope.
struct MainWindowScope {
  explicit MainWindowScope(QWidget* window) : previous(platform::ui::SetApplicationMainWindow(window)) {}
  ~MainWindowScope() { platform::ui::SetApplicationMainWindow(previous); }
  QWidget* previous;
};

// Calls the C entry as the workstation's bridge does; `script` acts on the dialog once it shows
// and should close it.
Outcome RunEntry(const char* path, const std::function<void(CDiaVCG*)>& script,
                 std::u16string feature = u"Sinus rhythm", std::u16string conclusion = u"Normal VCG",
                 int language = 0) {
  Outcome out;
  QMainWindow host;
  host.setWindowTitle(QStringLiteral("Workstation"));
  host.show();
  const MainWindowScope registered(&host);
  platform::ui::SetMessageBoxHook([&](const platform::ui::MessageBoxRequest& request) {
    out.boxes.push_back(request);
    out.hostHidden = out.hostHidden && !host.isVisible();
    return platform::ui::IDNO;
  });
  QTimer::singleShot(0, [&] {
    QDialog* d = FindDialog("VelmoraVcgEx");
    if (!d) return;
    out.shown = true;
    out.hostHidden = out.hostHidden && !host.isVisible();
    auto* dialog = dynamic_cast<CDiaVCG*>(d);
    ASSERT_NE(dialog, nullptr);
    script(dialog);
    if (FindDialog("VelmoraVcgEx") == d) {
      ADD_FAILURE() << "the dialog is still open";
      dialog->EndDialog(platform::ui::IDOK);
    }
  });
  std::vector<char16_t> f(kSpecialTextCapacity, 0), c(kSpecialTextCapacity, 0);
  std::copy(feature.begin(), feature.end(), f.begin());
  std::copy(conclusion.begin(), conclusion.end(), c.begin());
  ShowVcgDiaEx(path, language, f.data(), c.data(), kProduct);
  out.feature = f.data();
  out.conclusion = c.data();
  out.hostShownAfter = host.isVisible();
  platform::ui::SetMessageBoxHook({});
  QApplication::processEvents();
  return out;
}

class VcgDialog : public testing::Test {
protected:
  void SetUp() override { WriteSettings(); }
  void TearDown() override { platform::ui::SetMessageBoxHook({}); }
};

// The button states play, pause, stop, last.
std::vector<bool> Buttons(CDiaVCG* d) {
  std::vector<bool> on;
  for (int id = 4018; id <= 4021; ++id) on.push_back(Control<QWidget>(d->Pane(), id)->isEnabled());
  return on;
}

bool Checked(CDiaVCG* d, int id) { return Control<QRadioButton>(d->Pane(), id)->isChecked(); }

void ClickRadio(CDiaVCG* d, int id) {
  auto* radio = Control<QRadioButton>(d->Pane(), id);
  ASSERT_NE(radio, nullptr) << id;
  QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
}

}  // namespace

// ---- fiducial repair ----

TEST(VcgFiducialRepair, MissingAndDisorderedPointsFollowTheirPredecessorWithinTheirLimits) {
  struct Case {
    const char* what;
    int32_t samples;
    int32_t read[6];
    int32_t repaired[6];
  };
  const Case cases[] = {
      {"9999 after QRS onset", 1000, {100, 200, 300, 9999, 9999, 9999}, {100, 200, 300, 310, 320, 330}},
      {"offset before onset", 1000, {100, 90, 300, 400, 500, 600}, {100, 110, 300, 400, 500, 600}},
      {"all beyond: the limits", 1000, {5000, 5000, 5000, 5000, 5000, 5000}, {939, 949, 959, 969, 979, 989}},
      {"all missing", 1000, {9999, 9999, 9999, 9999, 9999, 9999}, {10, 20, 30, 40, 50, 60}},
      {"late points meet the limits", 1000, {930, 9999, 9999, 9999, 9999, 9999}, {930, 940, 950, 960, 970, 980}},
      {"negative onset", 1000, {-5, 100, 300, 400, 500, 990}, {10, 100, 300, 400, 500, 990}},
      {"the last sample stays", 1000, {0, 10, 20, 30, 40, 999}, {0, 10, 20, 30, 40, 999}},
      {"a beat shorter than the limits", 40, {9999, 9999, 9999, 9999, 9999, 9999}, {0, 0, 0, 9, 19, 29}},
  };
  for (const Case& c : cases) {
    int32_t out[6];
    VcgRepairFiducials(c.read, c.samples, out);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(out[k], c.repaired[k]) << c.what << ", fiducial " << k;
  }
}

TEST_F(VcgDialog, LoadDataRepairsTheFiducialsOfTheFileAsRead) {
  // The ".txt" kind has a fixed T onset of 252, before the QRS offset here.
  struct Case {
    std::vector<int32_t> file;
    int32_t repaired[6];
  } cases[] = {
      {{100, 140, 300, 9999, 9999}, {100, 140, 300, 310, 320, 330}},
      {{100, 90, 300, 400, 5000}, {100, 110, 300, 400, 410, 989}},
  };
  for (const Case& c : cases) {
    const fs::path path = WriteTxt("repair.txt", 1000, 1000, c.file);
    CDiaVCG dialog(QString::fromLatin1(kProduct), nullptr, QString::fromStdString(path.string()));
    ASSERT_TRUE(dialog.LoadData());
    for (int k = 0; k < 6; ++k) EXPECT_EQ(dialog.m_signal.m_nFiducials[k], c.repaired[k]) << k;
  }
}

// ---- the entry's refusals ----

TEST_F(VcgDialog, ANullPathShowsNoFileNameAndTheHostWindowComesBack) {
  QMainWindow host;
  host.setWindowTitle(QStringLiteral("Workstation"));
  host.setStyleSheet(QStringLiteral("QMainWindow { background-color: rgb(30, 120, 60); }"));
  host.setGeometry(100, 100, 640, 400);
  host.show();
  const MainWindowScope registered(&host);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  const QColor green(30, 120, 60);
  // What the screen shows at the host's centre.
  auto onScreen = [&] {
    QApplication::processEvents();
    const QImage shot = host.screen()->grabWindow(0).toImage();
    return shot.pixelColor(host.geometry().center());
  };
  ASSERT_EQ(onScreen(), green);
  bool hiddenDuringBox = false;
  std::vector<platform::ui::MessageBoxRequest> boxes;
  platform::ui::SetMessageBoxHook([&](const platform::ui::MessageBoxRequest& request) {
    boxes.push_back(request);
    hiddenDuringBox = !host.isVisible() && onScreen() != green;
    return platform::ui::IDOK;
  });
  std::vector<char16_t> f(kSpecialTextCapacity, 0), c(kSpecialTextCapacity, 0);
  std::u16string in = u"Kept";
  std::copy(in.begin(), in.end(), f.begin());
  QTimer::singleShot(0, [] {
    if (FindDialog("VelmoraVcgEx")) ADD_FAILURE() << "a dialog opened";
  });
  ShowVcgDiaEx(nullptr, 0, f.data(), c.data(), kProduct);
  platform::ui::SetMessageBoxHook({});
  QApplication::processEvents();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QStringLiteral("无文件名"));
  EXPECT_EQ(boxes[0].type & 0xFu, platform::ui::MB_OK);
  EXPECT_TRUE(hiddenDuringBox);
  EXPECT_TRUE(host.isVisible());
  EXPECT_EQ(onScreen(), green);
  EXPECT_EQ(std::u16string(f.data()), u"Kept");
  EXPECT_EQ(std::u16string(c.data()), u"");
  artefact::SavePng(host.screen()->grabWindow(0).toImage(), Artefact(QStringLiteral("vcg-entry-null-path-screen.png")));
}

TEST_F(VcgDialog, RecordsTheAnalysisCannotUseAreRefusedAndTheTextsStay) {
  const fs::path slow = WritePtb("slow.ecg", 500.0);
  struct Case {
    std::string path;
    QString message;
  } cases[] = {
      {slow.string(), QStringLiteral("该文件不能分析!\r\nErrorCode:982")},
      {(TestFolder() / "missing.ecg").string(), LoadResString(11126)},
  };
  for (const Case& c : cases) {
    const Outcome out = RunEntry(c.path.c_str(), [](CDiaVCG* d) {
      ADD_FAILURE() << "shown";
      d->EndDialog(platform::ui::IDOK);
    });
    EXPECT_FALSE(out.shown);
    ASSERT_EQ(out.boxes.size(), 1u) << c.path;
    EXPECT_EQ(out.boxes[0].text, c.message);
    EXPECT_TRUE(out.hostHidden);
    EXPECT_TRUE(out.hostShownAfter);
    EXPECT_EQ(out.feature, u"Sinus rhythm");
    EXPECT_EQ(out.conclusion, u"Normal VCG");
  }
}

// ---- the dialog on s0010_re ----

// Layout, list, captions and the patient line; a dragged fiducial reaches the list the next time
// its tab is chosen; both tabs grabbed.
TEST_F(VcgDialog, ListCaptionsAndLayoutOfARealRecord) {
  const fs::path path = WritePtb("s0010.ecg");
  const Outcome out = RunEntry(path.string().c_str(), [&](CDiaVCG* d) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    // A window manager may place a window after it is mapped.
    (void)QTest::qWaitFor([&] { return d->frameGeometry() == d->screen()->availableGeometry(); }, 3000);
    EXPECT_EQ(d->frameGeometry(), d->screen()->availableGeometry());
    EXPECT_EQ(d->geometry(), d->screen()->availableGeometry());
    EXPECT_TRUE(d->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("心向量分析"));
    // The loop windows fill the four quadrants of their frame; the pane sits under the tabs.
    const QRect frame = Control<QWidget>(d, 4025)->geometry();
    EXPECT_EQ(frame.bottom(), d->height() - 6);
    EXPECT_EQ(d->LoopWindow(0)->geometry().topLeft(), frame.topLeft());
    EXPECT_EQ(d->LoopWindow(3)->geometry().bottomRight(), frame.bottomRight());
    EXPECT_EQ(d->LoopWindow(1)->geometry().left(), d->LoopWindow(0)->geometry().right() + 1);
    EXPECT_EQ(d->LoopWindow(2)->geometry().top(), d->LoopWindow(0)->geometry().bottom() + 1);
    auto* tabs = Control<QTabWidget>(d, 4000);
    EXPECT_EQ(d->Pane()->geometry().bottom(), d->height() - 6);
    EXPECT_EQ(tabs->geometry().bottom() + 6, d->Pane()->geometry().top());
    EXPECT_LE(Control<QWidget>(d, 4029)->geometry().right(), d->width() - 1);
    EXPECT_GT(tabs->x(), frame.right());
    auto* kinds = Control<QComboBox>(d, 4004);
    ASSERT_EQ(kinds->count(), 5);
    EXPECT_EQ(kinds->itemText(4), QStringLiteral("VCG综合参数"));
    EXPECT_EQ(kinds->currentIndex(), 0);

    const QString patient = Control<QLabel>(d, 4002)->text();
    EXPECT_TRUE(patient.startsWith(QStringLiteral("病历号: S0010     姓名: Test Patient     性别: 男   ")))
        << patient.toStdString();
    EXPECT_TRUE(patient.endsWith(QStringLiteral("年龄: 45Y  "))) << patient.toStdString();
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(d->LoopWindow(k)->m_strCorner[2], QStringLiteral("三环合一"));
      EXPECT_EQ(d->LoopWindow(k)->m_strCorner[3], QStringLiteral("2 毫秒/点\n10 mm/mV"));
    }
    EXPECT_EQ(d->WaveWindow()->m_strCorner[0], QStringLiteral("走纸速度:50 mm/s\n灵敏度:10 mm/mV"));

    // The list: 18 rows, values of the analysis; the six instants 10 ms apart.
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
    QTableWidget* list = d->ParameterList();
    ASSERT_TRUE(list->isVisible());
    EXPECT_FALSE(d->WaveWindow()->isVisible());
    ASSERT_EQ(list->rowCount(), 18);
    ASSERT_EQ(list->columnCount(), 4);
    EXPECT_EQ(list->horizontalHeaderItem(0)->text(), QStringLiteral("幅度(mv)/角度(度)"));
    EXPECT_EQ(list->item(0, 0)->text(), QStringLiteral("P环最大向量幅度"));
    EXPECT_EQ(list->item(3, 0)->text(), QStringLiteral("QRS环最大向量角度"));
    EXPECT_EQ(list->item(6, 0)->text(), QStringLiteral("QRS-0.01 秒 幅度"));
    EXPECT_EQ(list->item(17, 0)->text(), QStringLiteral("QRS-0.06 秒 角度"));
    EXPECT_EQ(d->InitialQrsStep(), 10);
    const CAnalysisVcg analysis(&d->m_signal);
    VcgVector qrs[3] = {};
    const auto [qb, qe] = analysis.GetLoopRange(1);
    ASSERT_TRUE(analysis.GetMaxVectors(qrs, qb, qe));
    for (int p = 0; p < 3; ++p) {
      EXPECT_EQ(list->item(2, p + 1)->text(), QString::asprintf("%.2f", qrs[p].amplitude)) << p;
      EXPECT_EQ(list->item(3, p + 1)->text(), QString::asprintf("%.0f", qrs[p].angle)) << p;
    }
    auto instantRow = [&](int i, int onset) {
      VcgVector v[3] = {};
      analysis.GetMaxVectors(v, onset + i * 10, onset + i * 10 + 1);
      QStringList values;
      for (int p = 0; p < 3; ++p) values << QString::asprintf("%.2f", v[p].amplitude);
      return values;
    };
    auto listRow = [&](int row) {
      QStringList values;
      for (int p = 0; p < 3; ++p) values << list->item(row, p + 1)->text();
      return values;
    };
    const int onset = d->m_signal.m_nFiducials[kVcgQrsOnset];
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(listRow(4 + 2 * i), instantRow(i, onset)) << i;
    const QStringList before = listRow(6);
    artefact::SavePng(d->grab().toImage(), Artefact(QStringLiteral("vcg-dialog-s0010-list.png")));

    // Back to the complex wave; QRS onset dragged 20 samples right with the mouse.
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(0).center());
    CWndComplexWave* wave = d->WaveWindow();
    ASSERT_TRUE(wave->isVisible());
    const int mm = static_cast<int>(std::lround(wave->width() * 25.4 / wave->logicalDpiX()));
    const double px = double(wave->width()) / mm;
    auto at = [&](int s) {
      return QPoint(static_cast<int>(std::lround((20 + (s - wave->m_nRangeBegin) * wave->MmPerSample()) * px)),
                    wave->height() / 2);
    };
    QTest::mousePress(wave, Qt::LeftButton, {}, at(onset));
    ASSERT_EQ(wave->m_nDragFiducial, kVcgQrsOnset);
    QTest::mouseMove(wave, at(onset + 20));
    QTest::mouseRelease(wave, Qt::LeftButton, {}, at(onset + 20));
    const int moved = d->m_signal.m_nFiducials[kVcgQrsOnset];
    // A pixel is about five samples at 50 mm/s.
    EXPECT_NEAR(moved, onset + 20, 3);
    EXPECT_GT(moved, onset);
    EXPECT_EQ(listRow(6), before) << "the list is filled when its tab is chosen";
    artefact::SavePng(d->grab().toImage(), Artefact(QStringLiteral("vcg-dialog-s0010-complex-wave.png")));
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
    EXPECT_EQ(listRow(6), instantRow(1, moved));
    EXPECT_NE(listRow(6), before);

    // The wave's own speed and gain menus: the dialog hears of the change and the caption follows.
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(0).center());
    QString pick;
    platform::ui::SetMenuHook([&](const platform::ui::KitMenu& menu, const QPoint&) {
      for (const platform::ui::MenuItem& item : menu.Items()) {
        if (item.text == pick) return item.id;
      }
      return 0;
    });
    pick = QStringLiteral("20 mm/mV");
    QTest::mouseClick(wave->findChild<QPushButton*>("gainButton"), Qt::LeftButton);
    pick = QStringLiteral("12.5 mm/s");
    QTest::mouseClick(wave->findChild<QPushButton*>("speedButton"), Qt::LeftButton);
    platform::ui::SetMenuHook({});
    EXPECT_EQ(wave->m_strCorner[0], QStringLiteral("走纸速度:12.5 mm/s\n灵敏度:20 mm/mV"));

    // Escape leaves it open; the close button ends it.
    QTest::keyClick(d, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(d->isVisible());
    Press(d, 4029);
  });
  EXPECT_TRUE(out.shown);
  EXPECT_TRUE(out.boxes.empty());
  EXPECT_EQ(out.feature, u"Sinus rhythm");
  EXPECT_EQ(out.conclusion, u"Normal VCG");
}

TEST_F(VcgDialog, AtFiveHundredHertzTheInstantsAreFiveSamplesApartAndADotFourMilliseconds) {
  // A zero-length P range (P onset = P offset) shows zeros.
  const fs::path path = WriteTxt("slow.txt", 500, 1000, {100, 100, 200, 260, 600});
  const Outcome out = RunEntry(path.string().c_str(), [&](CDiaVCG* d) {
    EXPECT_EQ(d->InitialQrsStep(), 5);
    auto* tabs = Control<QTabWidget>(d, 4000);
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
    QTableWidget* list = d->ParameterList();
    ASSERT_EQ(list->rowCount(), 18);
    for (int p = 1; p <= 3; ++p) {
      EXPECT_EQ(list->item(0, p)->text(), QStringLiteral("0.00"));
      EXPECT_EQ(list->item(1, p)->text(), QStringLiteral("0"));
    }
    // The first instant lies 5 samples after QRS onset.
    const CAnalysisVcg analysis(&d->m_signal);
    VcgVector v[3] = {};
    analysis.GetMaxVectors(v, 205, 206);
    for (int p = 0; p < 3; ++p) EXPECT_EQ(list->item(6, p + 1)->text(), QString::asprintf("%.2f", v[p].amplitude));
    EXPECT_EQ(d->LoopWindow(0)->m_strCorner[3], QStringLiteral("4 毫秒/点\n10 mm/mV"));
    Press(d, 4029);
  });
  EXPECT_TRUE(out.shown);
}

// The pane's choices and buttons, the playback on an injected clock, zoom and gain.
TEST_F(VcgDialog, PaneButtonsPlaybackZoomAndGain) {
  const fs::path path = WritePtb("s0010.ecg");
  const Outcome out = RunEntry(path.string().c_str(), [&](CDiaVCG* d) {
    int64_t now = 1000;
    d->SetPlaybackClock([&now] { return now; });
    CDiaParam* pane = d->Pane();
    CWndVcgLook* first = d->LoopWindow(0);
    // Idle: nothing to play.
    EXPECT_EQ(d->m_nPlayState, kVcgPlayIdle);
    EXPECT_EQ(Buttons(d), std::vector<bool>({false, false, false, false}));

    // Mode 1 plays: pause, stop and last on.
    ClickRadio(d, 4016);
    EXPECT_EQ(d->m_nPlayState, kVcgPlaying);
    pane->UpdateButtons();
    EXPECT_EQ(Buttons(d), std::vector<bool>({false, true, true, true}));
    const int start = first->m_nCurrent;
    for (int i = 0; i < 5; ++i) {
      now += 200;
      d->PlaybackTick();
    }
    const int stepped = first->m_nCurrent;
    EXPECT_GT(stepped, start);
    // The checked mode again sends nothing: no rewind.
    ClickRadio(d, 4016);
    EXPECT_EQ(first->m_nCurrent, stepped);
    EXPECT_EQ(d->m_nPlayState, kVcgPlaying);

    // Pause: play and stop on; the clock runs, the loops stay.
    Press(pane, 4019);
    EXPECT_EQ(d->m_nPlayState, kVcgPaused);
    pane->UpdateButtons();
    EXPECT_EQ(Buttons(d), std::vector<bool>({true, false, true, false}));
    now += 1000;
    d->PlaybackTick();
    EXPECT_EQ(first->m_nCurrent, stepped);
    Press(pane, 4018);
    EXPECT_EQ(d->m_nPlayState, kVcgPlaying);
    // Stop: only play; play after stop starts the mode again from the beginning.
    Press(pane, 4020);
    EXPECT_EQ(d->m_nPlayState, kVcgPlayStopped);
    d->PlaybackTick();
    EXPECT_FALSE(d->PlaybackRunning());
    pane->UpdateButtons();
    EXPECT_EQ(Buttons(d), std::vector<bool>({true, false, false, false}));
    Press(pane, 4018);
    EXPECT_EQ(d->m_nPlayState, kVcgPlaying);
    EXPECT_TRUE(d->PlaybackRunning());
    EXPECT_EQ(first->m_nCurrent, start);
    // Last: the buttons keep their states until the animation has ended, then only play.
    now += 200;
    d->PlaybackTick();
    Press(pane, 4021);
    EXPECT_EQ(d->m_nPlayState, kVcgPlayToEnd);
    pane->UpdateButtons();
    EXPECT_EQ(Buttons(d), std::vector<bool>({false, true, true, true}));
    d->PlaybackTick();
    EXPECT_EQ(d->m_nPlayState, kVcgPlayStopped);
    EXPECT_FALSE(d->PlaybackRunning());
    pane->UpdateButtons();
    EXPECT_EQ(Buttons(d), std::vector<bool>({true, false, false, false}));
    // The pane's own timer polls the state too.
    Press(pane, 4018);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Buttons(d) == std::vector<bool>({false, true, true, true}); }, 2000));

    // Static while playing: the animation stops and all four buttons go off.
    ClickRadio(d, 4015);
    EXPECT_EQ(d->m_nPlayState, kVcgPlayIdle);
    EXPECT_FALSE(d->PlaybackRunning());
    EXPECT_TRUE(QTest::qWaitFor([&] { return Buttons(d) == std::vector<bool>({false, false, false, false}); }, 2000));

    // Speeds 4 to 1/4: a step every 50, 100, 200, 400 and 800 ms, polled every 50 ms.
    auto* speed = Control<QComboBox>(pane, 4022);
    const int intervals[5] = {50, 100, 200, 400, 800};
    QTest::keyClick(speed, Qt::Key_Home);
    for (int k = 0; k < 5; ++k) {
      if (k > 0) QTest::keyClick(speed, Qt::Key_Down);
      ASSERT_EQ(speed->currentIndex(), k);
      EXPECT_EQ(d->m_dPlaySpeed, CDiaParam::kSpeeds[k]);
      ClickRadio(d, 4016);
      std::vector<int64_t> steps;
      int last = first->m_nCurrent;
      const int64_t t0 = now;
      while (steps.size() < 3 && now - t0 < 5000) {
        now += 50;
        d->PlaybackTick();
        if (first->m_nCurrent != last) {
          steps.push_back(now - t0);
          last = first->m_nCurrent;
        }
      }
      ASSERT_EQ(steps.size(), 3u) << "speed " << k;
      EXPECT_EQ(steps[0], intervals[k]) << "speed " << k;
      EXPECT_EQ(steps[1] - steps[0], intervals[k]) << "speed " << k;
      EXPECT_EQ(steps[2] - steps[1], intervals[k]) << "speed " << k;
      ClickRadio(d, 4015);
    }

    // Changing the mode while playing, 50 times: each change stops the running animation and
    // starts the new one at once, with one timer.
    for (int i = 0; i < 50; ++i) {
      ClickRadio(d, i % 2 ? 4016 : 4017);
      ASSERT_EQ(d->m_nPlayState, kVcgPlaying) << i;
      ASSERT_EQ(first->m_nAnimMode, i % 2 ? 1 : 2) << i;
      ASSERT_EQ(first->m_nCurrent, start) << i;
      now += 50;
      d->PlaybackTick();
    }

    // Zoom: 2001 enlarged checks "横面", the next double-click returns to the overview; 2003 is
    // ignored. Static mode: the whole loops show.
    ClickRadio(d, 4015);
    const QRect frame = Control<QWidget>(d, 4025)->geometry();
    const QRect quadrant = d->LoopWindow(1)->geometry();
    QTest::mouseDClick(d->LoopWindow(1), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(d->LoopWindow(1)->geometry(), frame);
    EXPECT_FALSE(d->LoopWindow(0)->isVisible());
    EXPECT_TRUE(Checked(d, 4009));
    EXPECT_EQ(Control<QRadioButton>(pane, 4009)->text(), QStringLiteral("横面"));
    artefact::SavePng(d->grab().toImage(), Artefact(QStringLiteral("vcg-dialog-s0010-zoomed.png")));
    QTest::mouseDClick(d->LoopWindow(1), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(d->LoopWindow(1)->geometry(), quadrant);
    EXPECT_TRUE(d->LoopWindow(0)->isVisible());
    EXPECT_TRUE(Checked(d, 4007));
    QTest::mouseDClick(d->LoopWindow(3), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(d->m_nZoomLoop, -1);
    EXPECT_TRUE(d->LoopWindow(0)->isVisible());
    // The pane's plane radios do the same.
    ClickRadio(d, 4010);
    EXPECT_EQ(d->LoopWindow(2)->geometry(), frame);
    ClickRadio(d, 4007);
    EXPECT_EQ(d->LoopWindow(2)->geometry().top(), quadrant.bottom() + 1);
    // Loop sets: the caption follows.
    ClickRadio(d, 4013);
    EXPECT_EQ(first->m_nLoopMask, 2);
    EXPECT_EQ(first->m_strCorner[2], QStringLiteral("P环"));
    ClickRadio(d, 4011);

    // Gain: the factor already set does not rewind (the loops keep their fit); another one does
    // and keeps the animation index.
    first->grab();
    ASSERT_FALSE(first->m_bAutoFit);
    const int32_t index = first->m_nCurrent;
    platform::ui::SendWindowMessage(d, WM_VCG_SET_GAIN, 1, 0);
    EXPECT_FALSE(first->m_bAutoFit);
    auto* gain = Control<QComboBox>(pane, 4023);
    QTest::keyClick(gain, Qt::Key_Down);
    EXPECT_EQ(d->m_nGain, 2);
    EXPECT_EQ(first->m_dGain, 20.0);
    EXPECT_TRUE(first->m_bAutoFit);
    EXPECT_EQ(first->m_nCurrent, index);
    EXPECT_EQ(first->m_strCorner[3], QStringLiteral("2 毫秒/点\n20 mm/mV"));

    // Closing while playing returns at once.
    ClickRadio(d, 4016);
    ASSERT_TRUE(d->PlaybackRunning());
    Press(d, 4029);
  });
  EXPECT_TRUE(out.shown);
}

// Closing while the loops play, 50 times: each close ends the dialog at once and the entry returns.
TEST_F(VcgDialog, ClosingWhilePlayingReturnsEveryTime) {
  const fs::path path = WriteTxt("play.txt", 1000, 1000, {100, 140, 300, 400, 700});
  for (int i = 0; i < 50; ++i) {
    bool wasPlaying = false;
    const Outcome out = RunEntry(path.string().c_str(), [&](CDiaVCG* d) {
      ClickRadio(d, i % 2 ? 4016 : 4017);
      wasPlaying = d->PlaybackRunning() && d->m_nPlayState == kVcgPlaying;
      Press(d, 4029);
    });
    ASSERT_TRUE(out.shown) << i;
    ASSERT_TRUE(wasPlaying) << i;
    ASSERT_EQ(FindDialog("VelmoraVcgEx"), nullptr) << i;
  }
}

// The real diagnosis dialog: saved texts come back exactly; edits not kept leave them as they were.
TEST_F(VcgDialog, DiagnosisTextsComeBackAsSaved) {
  const fs::path path = WritePtb("s0010.ecg");
  struct Case {
    bool save;
    std::u16string conclusion;
  } cases[] = {{true, u"Normal VCG, QRS loop counter-clockwise\r\nLine two."}, {false, u"Normal VCG"}};
  for (const Case& c : cases) {
    const Outcome out = RunEntry(path.string().c_str(), [&](CDiaVCG* d) {
      QTimer::singleShot(0, [&] {
        // In the language of the product's settings ([ModuleSet] Language 1), not the plug-in's.
        QDialog* diagnose = FindDialog("VelmoraDiagnose");
        ASSERT_NE(diagnose, nullptr);
        EXPECT_EQ(diagnose->windowTitle(), QStringLiteral("ECG diagnosis"));
        // The question on unsaved edits gets No.
        plugintest::AppendToConclusion(QStringLiteral(", QRS loop counter-clockwise\nLine two."), c.save);
      });
      Press(d, 4003);
      EXPECT_EQ(FindDialog("VelmoraDiagnose"), nullptr);
      EXPECT_EQ(d->m_signal.m_strConclusion, QString::fromStdU16String(c.conclusion));
      Press(d, 4029);
    });
    EXPECT_TRUE(out.shown);
    EXPECT_TRUE(out.hostHidden);
    EXPECT_TRUE(out.hostShownAfter);
    EXPECT_EQ(out.conclusion, c.conclusion);
    EXPECT_EQ(out.feature, u"Sinus rhythm");
  }
}

// The workstation's language index chooses the plug-in's texts, the units and the diagnosis
// dialog's language is the one of the product's settings.
TEST_F(VcgDialog, TheLanguageIndexOfTheEntryChoosesTheTexts) {
  const fs::path path = WritePtb("s0010.ecg");
  struct Case {
    int language;
    const char* title;
    const char* horizontal;
    const char* loopCaption;
    const char* listHeader;
  } cases[] = {
      {1, "VCG analysis", "Horizontal", "2 ms/dot\n10 mm/mV", "Amplitude (mV)/angle (°)"},
      {2, "Анализ ВКГ", nullptr, "2 мс/точка\n10 мм/мВ", "Амплитуда (мВ)/угол (°)"},
  };
  for (const Case& c : cases) {
    const Outcome out = RunEntry(
        path.string().c_str(),
        [&](CDiaVCG* d) {
          EXPECT_EQ(d->windowTitle(), QString::fromUtf8(c.title));
          if (c.horizontal) {
            EXPECT_EQ(Control<QRadioButton>(d->Pane(), 4009)->text(), QString::fromUtf8(c.horizontal));
          }
          EXPECT_EQ(d->LoopWindow(0)->m_strCorner[3], QString::fromUtf8(c.loopCaption));
          EXPECT_EQ(d->ParameterList()->horizontalHeaderItem(0)->text(), QString::fromUtf8(c.listHeader));
          // Enter ends the dialog as its close button does.
          if (c.language == 2) {
            QTest::keyClick(d, Qt::Key_Return);
          } else {
            Press(d, 4029);
          }
        },
        u"f", u"c", c.language);
    EXPECT_TRUE(out.shown) << c.language;
  }
  CLanguage::GetInstance().SelectLanguage(0);
}

// Print and preview of each of the five report kinds from the dialog's buttons: one PDF page
// printed through the print dialog, and the preview in a window of its own while the dialog,
// still running modal, is hidden. Without a report kind chosen neither button does anything.
TEST_F(VcgDialog, EachReportKindPrintsOnePdfPageAndPreviews) {
  const fs::path path = WritePtb("s0010.ecg");
  int checked = 0;
  const Outcome out = RunEntry(path.string().c_str(), [&](CDiaVCG* d) {
    auto* kinds = Control<QComboBox>(d, 4004);
    for (int item = 0; item < kVcgReportKinds; ++item) {
      SCOPED_TRACE(testing::Message() << "report kind " << item);
      ASSERT_NE(CreateVcgReportView(item), nullptr);
      QTest::keyClick(kinds, Qt::Key_Home);
      for (int k = 0; k < item; ++k) QTest::keyClick(kinds, Qt::Key_Down);
      ASSERT_EQ(kinds->currentIndex(), item);
      const QString pdf = Artefact(QStringLiteral("vcg-dialog-report-%1.pdf").arg(item));
      QFile::remove(pdf);
      platform::ui::SetPrinterSource([pdf] { return platform::ui::PdfPrinter(pdf.toUtf8().constData()); });
      bool printDialogShown = false;
      QTimer accept;
      QObject::connect(&accept, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
          if (auto* print = qobject_cast<QPrintDialog*>(w); print && print->isVisible()) {
            printDialogShown = true;
            print->accept();
          }
        }
      });
      accept.start(20);
      Press(d, 4006);
      EXPECT_TRUE(QTest::qWaitFor([&] { return d->PrintFrame() == nullptr; }, 60000));
      accept.stop();
      EXPECT_TRUE(printDialogShown);
      ASSERT_TRUE(QFile::exists(pdf));
      const QString info = plugintest::RunTool(QStringLiteral("pdfinfo"), {pdf});
      EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
      // The composite page alone is landscape: its print preparation set the job's defaults.
      const QString size = item == 3 ? QStringLiteral("842 x 595") : QStringLiteral("595 x 842");
      EXPECT_TRUE(info.contains(QStringLiteral("Page size:       ") + size)) << info.toStdString();
      EXPECT_EQ(GetPrinterDefaults().paperSize, 9);
      EXPECT_EQ(GetPrinterDefaults().orientation, item == 3 ? 2 : 1);
      EXPECT_EQ(GetPrinterDefaults().printQuality, 600);
      // The page reads the settings of the product the workstation named, and the dialog's conclusion.
      const QString text = plugintest::RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
      EXPECT_TRUE(text.contains(QStringLiteral("City Hospital"))) << text.toStdString();
      EXPECT_TRUE(text.contains(QStringLiteral("Normal VCG"))) << text.toStdString();
      plugintest::RunTool(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                           pdf, Artefact(QStringLiteral("vcg-dialog-report-%1").arg(item))});

      Press(d, 4005);
      CPrintFrameWnd* frame = d->PrintFrame();
      ASSERT_NE(frame, nullptr);
      QWidget* preview = frame->PreviewWindow();
      ASSERT_NE(preview, nullptr);
      EXPECT_TRUE(preview->isVisible());
      EXPECT_EQ(preview->windowTitle(), kinds->currentText() + LoadResString(11098));
      // A window of its own; the dialog is hidden and its modal loop goes on.
      EXPECT_EQ(preview->parentWidget(), nullptr);
      EXPECT_FALSE(d->isVisible());
      EXPECT_TRUE(d->IsRunningModal());
      artefact::SavePng(preview->grab().toImage(), Artefact(QStringLiteral("vcg-dialog-preview-%1.png").arg(item)));
      auto* close = preview->findChild<QToolButton*>(QStringLiteral("preview_%1").arg(kPreviewClose, 0, 16));
      ASSERT_NE(close, nullptr);
      close->click();
      EXPECT_TRUE(QTest::qWaitFor([&] { return d->PrintFrame() == nullptr; }, 10000));
      EXPECT_TRUE(d->isVisible());
      platform::ui::SetPrinterSource({});
      ++checked;
    }
    // No report kind chosen: nothing opens.
    kinds->setCurrentIndex(-1);
    Press(d, 4006);
    Press(d, 4005);
    EXPECT_EQ(d->PrintFrame(), nullptr);
    Press(d, 4029);
  });
  EXPECT_TRUE(out.shown);
  EXPECT_EQ(checked, kVcgReportKinds);
}

namespace {

// The preview of the dialog's chosen report, once it is on the screen; null when none opened.
// Under a window manager the window is exposed only once the manager has mapped it: a move or a
// minimise sent before that runs ahead of the manager, and the preview's own request to become
// the active window, which the toolkit holds back until the window is mapped, then reaches the
// manager after the minimise and brings the window back. A user moves or minimises the preview
// once it is on the screen.
plugin::CMainFrame* OpenVcgPreview(CDiaVCG* d) {
  Press(d, 4005);
  CPrintFrameWnd* frame = d->PrintFrame();
  if (!frame) return nullptr;
  plugin::CMainFrame* preview = frame->PreviewWindow();
  if (preview && !QTest::qWaitFor([&] {
        return preview->isVisible() && preview->isMaximized() && preview->windowHandle() &&
               preview->windowHandle()->isExposed();
      }, 20000)) {
    ADD_FAILURE() << "the preview did not show maximised";
  }
  return preview;
}

QToolButton* VcgPreviewButton(QWidget* preview, unsigned command) {
  return preview->findChild<QToolButton*>(QStringLiteral("preview_%1").arg(command, 0, 16));
}

}  // namespace

// Every way out of the preview brings the hidden dialog back: its close button, Esc, the window's
// own close, and a print from the preview (which prints the page). While it shows, the preview
// cannot be moved off the work area: a move is undone at once and it stays maximised; it can
// still be minimised.
TEST_F(VcgDialog, PreviewHidesTheDialogOnEveryPathAndCannotBeMoved) {
  const fs::path path = WritePtb("s0010.ecg");
  // One file per platform: the same test also runs under a window manager, maybe at the same time.
  const QString pdf = Artefact(QStringLiteral("vcg-dialog-preview-print-%1.pdf").arg(QGuiApplication::platformName()));
  QFile::remove(pdf);
  platform::ui::SetPrinterSource([pdf] { return platform::ui::PdfPrinter(pdf.toUtf8().constData()); });
  int paths = 0;
  const Outcome out = RunEntry(path.string().c_str(), [&](CDiaVCG* d) {
    Control<QComboBox>(d, 4004)->setCurrentIndex(0);
    const QRect workArea = d->screen()->availableGeometry();
    struct Way {
      const char* what;
      std::function<void(plugin::CMainFrame*)> close;
    };
    const Way ways[] = {
        {"close button", [](plugin::CMainFrame* p) { VcgPreviewButton(p, kPreviewClose)->click(); }},
        {"Esc", [](plugin::CMainFrame* p) { QTest::keyClick(p, Qt::Key_Escape); }},
        {"window close", [](plugin::CMainFrame* p) { p->close(); }},
        {"print", [](plugin::CMainFrame* p) {
           QTimer::singleShot(0, [] {
             for (QWidget* w : QApplication::topLevelWidgets()) {
               if (auto* print = qobject_cast<QPrintDialog*>(w); print && print->isVisible()) print->accept();
             }
           });
           VcgPreviewButton(p, kPreviewPrint)->click();
         }},
    };
    for (const Way& way : ways) {
      SCOPED_TRACE(way.what);
      QPointer<plugin::CMainFrame> preview = OpenVcgPreview(d);
      ASSERT_NE(preview, nullptr);
      EXPECT_FALSE(d->isVisible());
      EXPECT_TRUE(d->IsRunningModal());
      // Where its frame is, as the window system has it now. (The widget's own copy of the frame's
      // margins, in its pos(), is renewed only by a move or resize; a window manager may announce
      // the maximised frame's margins after its last one.)
      const auto framePos = [&] { return preview->windowHandle()->framePosition(); };
      EXPECT_EQ(framePos(), workArea.topLeft());
      // Moved as a window manager moves it, by its window: it comes straight back.
      preview->windowHandle()->setPosition(workArea.topLeft() + QPoint(240, 160));
      EXPECT_TRUE(QTest::qWaitFor([&] { return framePos() == workArea.topLeft() && preview->isMaximized(); }, 20000))
          << framePos().x() << "," << framePos().y();
      preview->move(workArea.topLeft() + QPoint(40, 30));
      EXPECT_TRUE(QTest::qWaitFor([&] { return framePos() == workArea.topLeft() && preview->isMaximized(); }, 20000))
          << framePos().x() << "," << framePos().y();
      if (paths == 0) {
        // Minimising is left alone.
        // (A window manager has taken it away once it is no longer exposed: it was exposed when
        // it opened.)
        const bool managed = QGuiApplication::platformName() != QLatin1String("offscreen");
        preview->showMinimized();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return preview->isMinimized() && !(managed && preview->windowHandle()->isExposed()); }, 20000));
        QTest::qWait(50);
        EXPECT_TRUE(preview->isMinimized());
        preview->showMaximized();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !preview->isMinimized() && preview->isMaximized(); }, 20000));
      }
      EXPECT_FALSE(d->isVisible());
      way.close(preview);
      EXPECT_TRUE(QTest::qWaitFor([&] { return d->PrintFrame() == nullptr; }, 10000));
      EXPECT_TRUE(preview.isNull());
      EXPECT_TRUE(d->isVisible());
      EXPECT_TRUE(d->IsRunningModal());
      ++paths;
    }
    EXPECT_TRUE(QFile::exists(pdf));
    Press(d, 4029);
  });
  platform::ui::SetPrinterSource({});
  EXPECT_TRUE(out.shown);
  EXPECT_EQ(paths, 4);
}

// ---- text sweep ----

#include <WindowTexts.h>

namespace {

// Under each workstation language index the dialog and its pane show every text whole.
class VcgTextSweep : public testing::TestWithParam<int> {
protected:
  void SetUp() override { WriteSettings(); }
  void TearDown() override {
    platform::ui::SetMessageBoxHook({});
    CLanguage::GetInstance().SelectLanguage(0);
  }
};

// The title bar (painted), the pane's frame and the pane's place (no caption).
const std::set<int> kVcgPictures = {4026, 4027, 4001};

TEST_P(VcgTextSweep, DialogAndPane) {
  const int language = GetParam();
  const fs::path path = WritePtb("s0010.ecg");
  const Outcome out = RunEntry(
      path.string().c_str(),
      [&](CDiaVCG* d) {
        EXPECT_FALSE(d->windowTitle().isEmpty());
        EXPECT_EQ(holtertest::BlankControls(*d, kVcgPictures).join(QLatin1Char(' ')).toStdString(), "");
        EXPECT_EQ(holtertest::CutTexts(*d).join(QLatin1Char(' ')).toStdString(), "") << "texts wider than their control";
        for (int k = 0; k < 4; ++k) EXPECT_FALSE(d->ParameterList()->horizontalHeaderItem(k)->text().isEmpty()) << k;
        const std::string name = "vcg_dialog_" + std::to_string(language);
        holtertest::SaveSweepPicture(*d, CLanguage::GetLanguageName(language).toLatin1().constData(), name.c_str());
        Press(d, 4029);
      },
      u"f", u"c", language);
  EXPECT_TRUE(out.shown);
}

INSTANTIATE_TEST_SUITE_P(WorkstationLanguages, VcgTextSweep, testing::Range(0, 10),
                         [](const testing::TestParamInfo<int>& info) {
                           return CLanguage::GetLanguageName(info.param).toStdString();
                         });

}  // namespace
