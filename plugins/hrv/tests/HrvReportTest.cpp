// The HRV printed page on the recording paint device at 600 dpi: the patient table's choices,
// the title split, the barcode's size, the conclusion box and the four equal sections, and the
// detrended series taken at each beat's time on the trend's grid.
#include <RecordingPaintDevice.h>

#include <VelmoraHRV/HrvReport.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using platform::ui::DeviceContext;

constexpr int kPageWidth = 4760;   // A4 at 600 dpi less the margins
constexpr int kPageHeight = 6800;

std::vector<unsigned char> MakeRecord(const char* number, uint8_t sex, const char* clinic, const char* hospital) {
  std::vector<unsigned char> r(hrvrec::kRecordBytes, 0);
  std::strncpy(reinterpret_cast<char*>(&r[hrvrec::kRecordNumber]), number, 31);
  std::strncpy(reinterpret_cast<char*>(&r[hrvrec::kPatientName]), "Ada Test", 63);
  r[hrvrec::kSex] = sex;
  r[hrvrec::kAge] = 47;
  r[hrvrec::kAgeUnit] = 'Y';
  std::strncpy(reinterpret_cast<char*>(&r[hrvrec::kClinicNumber]), clinic, 31);
  std::strncpy(reinterpret_cast<char*>(&r[hrvrec::kHospitalNumber]), hospital, 31);
  return r;
}

QHash<QString, QString> Texts() {
  return {{"ID_STR_PrintTitle", "HRV Report"}, {"ID_STR_RecordNum", "No:"},      {"IDC_STATIC_Name", "Name:"},
          {"IDC_STATIC_Sex", "Sex:"},          {"ID_STR_Male", "Male"},        {"ID_STR_FeMale", "Female"},
          {"IDC_STATIC_Age", "Age:"},          {"ID_STR_ClinicNum", "Clinic:"}, {"ID_STR_HospitalNum", "Hospital:"},
          {"ID_STR_DocAdvise", "Advice:"},     {"ID_STR_DocSign", "Doctor:"},  {"ID_STR_PrintTime", "Printed:"},
          {"ID_STR_RRplot", "RR"},             {"ID_STR_DetrendRRplot", "Detrended RR"}};
}

// An analysed five-minute series: 350 beats drifting linearly from 800 ms by `drift` ms a beat.
std::unique_ptr<HrvAnalysisState> Analysed(double drift, int order) {
  auto s = std::make_unique<HrvAnalysisState>();
  s->rrCount = 350;
  for (int i = 0; i < s->rrCount; ++i) s->rr[i] = static_cast<int16_t>(800 + std::lround(i * drift) + (i % 3));
  for (int i = 0; i < 257; ++i) s->freqAxis[i] = static_cast<float>(i) / 512.0f;
  s->lengthText = QStringLiteral("00:05:00");
  CHrvana calc;
  RunAnalysis(&calc, s.get(), 0, true);
  if (order != 0) RunAnalysis(&calc, s.get(), order, false);
  return s;
}

struct Printed {
  HrvReportLayout layout;
  std::vector<QString> texts;
  bool Has(const QString& text) const { return std::find(texts.begin(), texts.end(), text) != texts.end(); }
  bool HasPrefix(const QString& prefix) const {
    return std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.startsWith(prefix); });
  }
};

Printed Print(const HrvReportInputs& in) {
  RecordingPaintDevice device(kPageWidth, kPageHeight, 600);
  Printed p;
  {
    DeviceContext dc(&device);
    p.layout = PaintHrvReport(dc, RECT{0, 0, kPageWidth, kPageHeight}, in);
  }
  p.texts = device.Texts();
  return p;
}

TEST(HrvReport, PatientTableShowsTheClinicOrHospitalNumberAndOnlyKnownSexes) {
  const auto state = Analysed(0, 0);
  struct Case {
    uint8_t sex;
    const char* clinic;
    const char* sexText;   // the cell as printed
    const char* number;    // the second row's first cell
    const char* hidden;    // a text that must not be printed
  } cases[] = {
      {1, "C-7", "Sex:Male", "Clinic:C-7", "Hospital:H-9"},
      {0, "", "Sex:Female", "Hospital:H-9", "Clinic:"},
      {2, "C-7", "Sex:", "Clinic:C-7", "Sex:Female"},
      {255, "", "Sex:", "Hospital:H-9", "Sex:Female"},
  };
  for (const Case& c : cases) {
    const auto record = MakeRecord("12345", c.sex, c.clinic, "H-9");
    HrvReportInputs in;
    in.record = record.data();
    in.state = state.get();
    in.texts = Texts();
    const Printed p = Print(in);
    EXPECT_TRUE(p.Has(c.sexText)) << int(c.sex);
    EXPECT_TRUE(p.Has(c.number)) << int(c.sex);
    EXPECT_FALSE(p.Has(c.hidden)) << int(c.sex);
    EXPECT_TRUE(p.Has("Age:47Y"));
    EXPECT_TRUE(p.Has("No:12345"));
  }
}

const QString kLongTitle = QStringLiteral("Heart Rate Variability Analysis Report (Short Term)");

TEST(HrvReport, TitleSplitsWhenItCrowdsTheBarcodeAndTheBarcodeFollowsTheNumber) {
  const auto state = Analysed(0, 0);
  struct Case {
    const char* number;
    QString hospital;
    int barcodeWidth;  // 0.2 mm modules of 4 pixels (24 pixels a millimetre, rounded up)
    QString printTitle;
    QString title;
  } cases[] = {
      {"12345", "City Hospital", (11 * 8 + 2) * 4, "HRV Report", "City Hospital HRV Report"},
      {"", "", 0, "HRV Report", "HRV Report"},
      {"12\xE9", "City Hospital", 0, "HRV Report", "City Hospital HRV Report"},  // not code set B: no bars
      // The hospital name alone is too wide: the joined text wraps where it must.
      {"12345", QString(60, QLatin1Char('W')), (11 * 8 + 2) * 4, "HRV Report",
       QString(60, QLatin1Char('W')) + " HRV Report"},
      // Too wide beside the barcode on one line: hospital name and title on two lines.
      {"12345", "City Hospital", (11 * 8 + 2) * 4, kLongTitle, "City Hospital\r\n" + kLongTitle},
  };
  for (const Case& c : cases) {
    const auto record = MakeRecord(c.number, 1, "", "");
    HrvReportInputs in;
    in.record = record.data();
    in.state = state.get();
    in.texts = Texts();
    in.hospitalName = c.hospital;
    in.texts.insert("ID_STR_PrintTitle", c.printTitle);
    const Printed p = Print(in);
    EXPECT_EQ(p.layout.barcodeWidth, c.barcodeWidth) << c.number;
    EXPECT_EQ(p.layout.barcodeHeight, c.barcodeWidth ? 8 * 24 : 0) << c.number;
    EXPECT_EQ(p.layout.title, c.title) << c.hospital.toStdString();
    EXPECT_GE(p.layout.titleHeight, p.layout.barcodeHeight);
  }
}

TEST(HrvReport, LongConclusionsMakeTheBoxTallerAndTheFourSectionsStayEqual) {
  const auto state = Analysed(0, 0);
  const auto record = MakeRecord("12345", 1, "", "");
  HrvReportInputs in;
  in.record = record.data();
  in.state = state.get();
  in.texts = Texts();
  in.conclusion = QStringLiteral("Sinus rhythm.\r\nNormal variability.\r\nNo ectopy.");
  const Printed shortBox = Print(in);
  QStringList lines;
  for (int i = 1; i <= 12; ++i) lines << QStringLiteral("Line %1 of the conclusion").arg(i);
  in.conclusion = lines.join(QStringLiteral("\r\n"));
  const Printed longBox = Print(in);

  // Seven line heights and 20 for a short conclusion; the twelve lines and the heading need more.
  EXPECT_EQ((shortBox.layout.conclusionHeight - 20) % 7, 0);
  EXPECT_GT(longBox.layout.conclusionHeight, shortBox.layout.conclusionHeight);
  EXPECT_LT(longBox.layout.sectionHeight, shortBox.layout.sectionHeight);
  EXPECT_TRUE(longBox.Has("Line 12 of the conclusion") || longBox.HasPrefix("Line 1 of the conclusion"));
  for (const Printed* p : {&shortBox, &longBox}) {
    const HrvReportLayout& l = p->layout;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(l.sections[k].bottom - l.sections[k].top, l.sectionHeight);
    // Everything on the one page: sections, 10, the box, 10, the footer.
    EXPECT_LE(l.sections[3].bottom + 10 + l.conclusionHeight + 10 + l.footerHeight, kPageHeight);
    EXPECT_GT(l.sectionHeight, 0);
  }
}

TEST(HrvReport, DetrendedSeriesSubtractsTheTrendAtEachBeatsTime) {
  // A linear drift of 0.5 ms a beat, detrended at order 1, leaves the 0-2 ms ripple within a few ms of
  // the line.
  const auto state = Analysed(0.5, 1);
  ASSERT_GT(state->trendCount, state->rrCount);
  std::vector<short> d(hrvrec::kMaxIntervals);
  ASSERT_EQ(DetrendedSeries(*state, d.data()), state->rrCount);
  for (int i = 0; i < state->rrCount; ++i) ASSERT_LE(std::abs(d[i] - 1), 5) << i;
  // Pairing beat i with grid point i would leave hundreds of ms towards the end.
  EXPECT_GT(std::abs(state->rr[300] - state->trend[300]), 50);

  // Without a trend the series is the RR series.
  const auto flat = Analysed(0.5, 0);
  ASSERT_EQ(DetrendedSeries(*flat, d.data()), flat->rrCount);
  EXPECT_TRUE(std::equal(flat->rr, flat->rr + flat->rrCount, d.begin()));
  HrvAnalysisState empty;
  EXPECT_EQ(DetrendedSeries(empty, d.data()), 0);
}

}  // namespace
