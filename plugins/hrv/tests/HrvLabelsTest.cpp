// The HRV charts' language choice, words and scales.
#include <VelmoraHRV/HrvLabels.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A recognised name is matched without regard to case, yet the section keeps the caller's
// spelling: "ITALIAN" gives index 3 and section "ITALIAN". An unknown or empty name falls back to
// index 0 and section "Chinese". Index 0 is shared by France, Spanish and the fallback, so the
// frequency title has to follow the section, not the index alone.
TEST(HrvLanguage, NamesPickIndexSectionAndWordRow) {
  struct Case {
    const char* name;
    int index;
    const char* section;
    const char* freqTitle;
    const char* mean;
  } cases[] = {
      {"english", 1, "english", "Frequency(Hz)", "Mean"},
      {"Itanian", 3, "Itanian", "Frequenza (Hz)", "Media"},
      {"ITALIAN", 3, "ITALIAN", "Frequenza (Hz)", "Media"},
      {"France", 0, "France", "Fréquence(Hz)", "Mean"},
      {"Spanish", 0, "Spanish", "Frecuencia (Hz)", "Mean"},
      {"Czech", 7, "Czech", "Frequency(Hz)", "Mean"},
      {"German", 2, "German", "Frequenz (Hz)", "Mitt."},
      {"Klingon", 0, "Chinese", "频率(Hz)", "Mean"},
      {"", 0, "Chinese", "频率(Hz)", "Mean"},
  };
  for (const Case& c : cases) {
    const HrvLanguage language = SelectHrvLanguage(QString::fromUtf8(c.name));
    EXPECT_EQ(language.index, c.index) << c.name;
    EXPECT_EQ(language.section, QString::fromUtf8(c.section)) << c.name;
    const HrvWords words = HrvWordsFor(language);
    EXPECT_EQ(words.freqTitle, QString::fromUtf8(c.freqTitle)) << c.name;
    EXPECT_EQ(words.mean, QString::fromUtf8(c.mean)) << c.name;
    EXPECT_EQ(words.ms, QStringLiteral("ms")) << c.name;
  }
  // Russian is checked apart from the table because its unit words are translated too, while every
  // row above expects a plain "ms".
  const HrvWords ru = HrvWordsFor(SelectHrvLanguage("russian"));
  EXPECT_EQ(ru.ms, QStringLiteral("мс"));
  EXPECT_EQ(ru.hz, QStringLiteral("Гц"));
  EXPECT_EQ(ru.stdhr, QStringLiteral("Станд ЧСС"));
  EXPECT_EQ(ru.heartRate, QStringLiteral("ЧСС"));
}

// The low end rounds down and the high end up to a multiple of the step: 799 and 901 with step 100
// give 700 to 1000.
TEST(HrvScales, AxesAreWholeStepsAndNeverEmpty) {
  const std::vector<short> rr{810, 850, 890};
  EXPECT_EQ(StepAxis(rr.data(), 3, 100).low, 800);
  EXPECT_EQ(StepAxis(rr.data(), 3, 100).high, 900);
  const std::vector<short> across{799, 901};
  EXPECT_EQ(StepAxis(across.data(), 2, 100).low, 700);
  EXPECT_EQ(StepAxis(across.data(), 2, 100).high, 1000);
  // Both ends of a constant 800 would round to 800, so the top moves up one step to keep a range
  // to scale by.
  const std::vector<short> constant{800, 800};
  EXPECT_EQ(StepAxis(constant.data(), 2, 100).low, 800);
  EXPECT_EQ(StepAxis(constant.data(), 2, 100).high, 900);
  const std::vector<float> hr{61.2f, 74.9f};
  EXPECT_EQ(StepAxis(hr.data(), 2, 5).low, 60);
  EXPECT_EQ(StepAxis(hr.data(), 2, 5).high, 75);
  // The cast gives the null pointer an element type; with no samples the axis must still have low
  // below high.
  EXPECT_LT(StepAxis(static_cast<const float*>(nullptr), 0, 5).low, StepAxis(static_cast<const float*>(nullptr), 0, 5).high);

  // A flat zero spectrum gets a top of 1, never 0; a peak of 1000 gets a tenth of headroom.
  const std::vector<float> zero(257, 0.0f);
  EXPECT_EQ(SpectrumTop(zero.data(), 257), 1);
  std::vector<float> psd(257, 0.0f);
  psd[30] = 1000.0f;
  EXPECT_EQ(SpectrumTop(psd.data(), 257), 1100);

  EXPECT_EQ(PoincareAxis(constant.data(), 2).low, 790);
  EXPECT_EQ(PoincareAxis(constant.data(), 2).high, 810);
}

// Point i lies at i / 512, so 20, 77 and 205 are about 0.0391, 0.1504 and 0.4004, and the last
// point is 0.5. The band returned for one point is passed in with the next, so points must be
// walked in ascending order.
TEST(HrvScales, BandPenChangesAfterPoints20_77_205) {
  std::vector<int> changes;
  int band = 0;
  for (int i = 0; i <= 256; ++i) {
    const int next = BandAfterPoint(static_cast<float>(i * 4) / 2048.0f, band);
    if (next != band) changes.push_back(i);
    band = next;
  }
  EXPECT_EQ(changes, (std::vector<int>{20, 77, 205}));
  EXPECT_EQ(band, 3);
}

TEST(HrvLabelsText, DetrendNamesAndLMax) {
  EXPECT_EQ(DetrendName(0), QStringLiteral("none"));
  EXPECT_EQ(DetrendName(3), QStringLiteral("3rd order"));
  // An order below the range yields an empty name.
  EXPECT_TRUE(DetrendName(-1).isEmpty());
  EXPECT_EQ(FormatLMax(12), QStringLiteral("12.00"));
}

}  // namespace
