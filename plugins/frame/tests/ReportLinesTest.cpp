// Report lines: the conclusion box of the HF-ECG (8 lines, 355 characters) and FCG (5, 312)
// reports, packed date and time, sex texts and record text fields.
#include <PluginFrame/ReportLines.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Joins the pieces with nothing between them, so every piece has to bring its own newline.
QString Lines(std::initializer_list<const char*> lines) {
  QString text;
  for (const char* line : lines) text += QString::fromUtf8(line);
  return text;
}

TEST(ReportConclusion, IndentsKeepsOrFillsTheLinesAndCutsTheLength) {
  // Ten lines exceed both limits used below, so the lines past the eighth or fifth must be
  // dropped.
  const QString tenLines = QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9\n10");
  // The three-space indent counts towards the character limit: of these 400 characters 352 remain
  // at a limit of 355, and 309 at 312.
  const QString long400(400, QLatin1Char('x'));
  struct Case {
    QString conclusion;
    int lines;
    int characters;
    QString expected;
  };
  // Unless the length cuts the text, the expected result holds as many newlines as the line limit:
  // two lines at a limit of 5 have one newline between them and four after.
  const Case cases[] = {
      {QStringLiteral("A"), 8, 355, QStringLiteral("   A") + QString(8, QLatin1Char('\n'))},
      {QStringLiteral("A"), 5, 312, QStringLiteral("   A") + QString(5, QLatin1Char('\n'))},
      {tenLines, 8, 355, Lines({"   1\n", "   2\n", "   3\n", "   4\n", "   5\n", "   6\n", "   7\n", "   8\n"})},
      {tenLines, 5, 312, Lines({"   1\n", "   2\n", "   3\n", "   4\n", "   5\n"})},
      // Two lines: both indented, the rest filled with empty lines.
      {QStringLiteral("窦性心律\n正常心电图"), 5, 312,
       QString::fromUtf8("   窦性心律\n   正常心电图") + QString(4, QLatin1Char('\n'))},
      // A text ending in a newline: the empty line after it counts as a line.
      {QStringLiteral("A\n"), 5, 312, QStringLiteral("   A\n   ") + QString(4, QLatin1Char('\n'))},
      {long400, 8, 355, (QStringLiteral("   ") + long400).left(355)},
      {long400, 5, 312, (QStringLiteral("   ") + long400).left(312)},
      {QString(), 8, 355, QStringLiteral("   ") + QString(8, QLatin1Char('\n'))},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plugin::FormatReportConclusion(c.conclusion, c.lines, c.characters), c.expected)
        << c.conclusion.toStdString() << " / " << c.lines;
  }
}

TEST(ReportLines, PackedDateTimeSexAndRecordTexts) {
  struct DateCase {
    uint32_t date, time;
    const char* text;
  };
  // The year or hour sits above bit 16, the month or minute in bits 8 to 15, the day or second in
  // the low byte. The two results are joined directly, so the blank between date and time has to
  // come from the formatters.
  for (const DateCase& c : {DateCase{2026u << 16 | 12u << 8 | 17u, 14u << 16 | 5u << 8 | 9u, "2026-12-17 14:05:09"},
                            DateCase{0, 0, "0000-00-00 00:00:00"},
                            DateCase{1999u << 16 | 1u << 8 | 2u, 23u << 16 | 59u << 8 | 59u, "1999-01-02 23:59:59"}}) {
    EXPECT_EQ(plugin::FormatPackedDate(c.date) + plugin::FormatPackedTime(c.time), QString::fromLatin1(c.text));
  }
  const QString male = QStringLiteral("男"), female = QStringLiteral("女");
  EXPECT_EQ(plugin::SexText(1, male, female), male);
  EXPECT_EQ(plugin::SexText(0, male, female), female);
  // Codes other than 0 and 1 give an empty text, not one of the two labels.
  EXPECT_TRUE(plugin::SexText(2, male, female).isEmpty());
  EXPECT_TRUE(plugin::SexText(255, male, female).isEmpty());

  // The record has sample room for the maximum frame count, so it lives on the heap.
  auto record = std::make_unique<ECGRECORD>();
  std::memset(static_cast<void*>(record.get()), 0, sizeof(ECGRECORD));
  // A record number that fills its 32 bytes without a terminator ends at its last byte.
  std::memset(record->recordNumber, '7', sizeof record->recordNumber);
  std::strcpy(record->patientName, "Patient A");
  // Neither male nor female: the line below keeps the "Sex:" label with nothing after it but the
  // gap to the next field.
  record->sex = 2;
  record->age = 61;
  record->ageUnit = 'Y';
  record->examDate = 2026u << 16 | 12u << 8 | 17u;
  // The low byte stays zero, so the seconds must print as "00".
  record->examTime = 8u << 16 | 30u << 8;
  const plugin::PatientLabels labels{QStringLiteral("No."), QStringLiteral("Name"), QStringLiteral("Sex"),
                                     QStringLiteral("Age"), male, female};
  EXPECT_EQ(plugin::PatientLine(*record, labels),
            QStringLiteral("No.:") + QString(32, QLatin1Char('7')) + QStringLiteral("     Name:Patient A     Sex:     Age:61Y"));
  EXPECT_EQ(plugin::CheckTime(*record), QStringLiteral("2026-12-17 08:30:00"));
}

}  // namespace
