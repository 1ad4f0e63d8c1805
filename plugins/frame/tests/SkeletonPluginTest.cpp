// A skeleton plug-in built from the shared frame, run through the bridge's C entry form with
// real windows offscreen: refused recordings give one box in the plug-in's texts and leave the
// caller's texts alone; an accepted recording opens the dialog.
#include <PluginFrame/PluginDialog.h>

#include <EcgRecordFile/EcgRecordFile.h>
#include <SpecialAnalysisPlugins.h>
#include <platform/ui/FontFaces.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// The skeleton plug-in: its texts, its state and its entry.
const plugin::PluginStartSpec& SkeletonSpec() {
  // The lambda runs once, on the first call; later calls return the same object, so the reference
  // stays valid.
  static const plugin::PluginStartSpec spec = [] {
    plugin::PluginStartSpec s;
    s.iniName = QStringLiteral("Skeleton.ini");
    s.keys = {"Cstring_WindowTitle", "Cstring_OK", "Cstring_NoFile", "Cstring_NotSupport", "Cstring_Close"};
    return s;
  }();
  return spec;
}

// The state outlives the dialog, which lets the tests look at the record and the loaded flag after
// the entry has returned.
plugin::PluginState& SkeletonState() {
  static plugin::PluginState state;
  return state;
}

int32_t ShowSkeletonDlg(const char* inputPath, char16_t* feature, char16_t* diagnosis, const char* productFolder,
                        const char* languageName) {
  // The lambda works on QString references, and what it leaves in them comes back in the caller's
  // UTF-16 buffers: the second test reads its change to the conclusion from there.
  return plugin::RunSpecialEntry(
      inputPath, feature, diagnosis, productFolder, languageName,
      [](const QString& path, QString& features, QString& conclusion, const QString& product, const QString& language) {
        QDialog dialog;
        dialog.setObjectName(QStringLiteral("skeleton_dialog"));
        auto* close = new QPushButton(&dialog);
        close->setObjectName(QStringLiteral("skeleton_close"));
        // The conclusion is extended before accept() ends the dialog. The added words prove that a
        // text changed while the dialog ran reaches the caller.
        QObject::connect(close, &QPushButton::clicked, &dialog, [&] {
          conclusion += QStringLiteral(" (reviewed)");
          dialog.accept();
        });
        (new QVBoxLayout(&dialog))->addWidget(close);
        // The start step decides whether the dialog opens at all: on false the entry reports a
        // cancelled dialog. The title and button text are set only after a successful start,
        // because the start fills the state they are read from.
        return plugin::RunPluginDialog(dialog, [&] {
          if (!plugin::StartPluginDialog(SkeletonSpec(), path, product, language, SkeletonState())) return false;
          dialog.setWindowTitle(SkeletonState().Text("Cstring_WindowTitle"));
          close->setText(SkeletonState().Text("Cstring_Close"));
          return true;
        });
      });
}

// A copy of what a box showed, taken before the click that closes it.
struct SeenBox {
  QString caption, text;
  QStringList buttons;
};

// Answers every kit box (first button) and closes the skeleton dialog while it runs.
class Answerer {
public:
  // The entry call blocks its caller in a modal event loop, but timers still fire there, so a 10
  // ms poll can find and answer the windows. The connection ends with the timer, a member, so the
  // lambda cannot run on a destroyed object.
  Answerer() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) continue;
        if (auto* box = qobject_cast<QMessageBox*>(w); box && w->objectName() == QLatin1String("kit_messagebox")) {
          SeenBox seen{box->windowTitle(), box->text(), {}};
          for (QAbstractButton* b : box->buttons()) seen.buttons.append(b->text());
          boxes.push_back(seen);
          box->buttons().value(0)->click();
          // One click per tick: the click can end the window, after which the widget list being
          // walked may no longer hold.
          return;
        }
        if (w->objectName() == QLatin1String("skeleton_dialog")) {
          // The title is read before the click. It stays empty when the dialog never appeared,
          // which the refusal test relies on.
          dialogTitle = w->windowTitle();
          w->findChild<QPushButton*>(QStringLiteral("skeleton_close"))->click();
          return;
        }
      }
    });
    timer_.start(10);
  }
  std::vector<SeenBox> boxes;
  QString dialogTitle;

private:
  QTimer timer_;
};

// The folder is made first, since opening a file does not create it. Binary mode writes the bytes
// as given, without newline translation.
void WriteFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

class SkeletonPlugin : public testing::Test {
protected:
  void SetUp() override {
    const auto folder = plugin::ProductFolder(QStringLiteral("TavrinNET"));
    // A fatal failure here ends SetUp before the empty optional is read and skips the test body.
    ASSERT_TRUE(folder);
    folder_ = *folder;
    // Each text is its own key name, so the test sees which text went where.
    WriteFile(folder_ / "Skeleton.ini",
              "[English]\nCstring_WindowTitle=Cstring_WindowTitle\nCstring_OK=Cstring_OK\n"
              "Cstring_NoFile=Cstring_NoFile\nCstring_NotSupport=Cstring_NotSupport\nCstring_Close=Cstring_Close\n");
  }
  // A packed record of 100 frames with `leadSet`, or with a frame count of 300001.
  std::string WriteRecord(const char* name, uint8_t leadSet, uint32_t frames = 100) {
    auto record = std::make_unique<ECGRECORD>();
    std::memset(static_cast<void*>(record.get()), 0, sizeof(ECGRECORD));
    record->kind = kEcgRecordKindEcg;
    record->recordSize = kEcgRecordSize;
    record->frameCount = 100;
    record->leadSet = leadSet;
    const fs::path file = folder_ / name;
    EXPECT_EQ(WritePackedEcgRecord(file.c_str(), record.get()), 0);
    // The file is first written as a valid 100-frame record, then its count alone is overwritten
    // in place; opening for both reading and writing keeps the rest. The result claims more frames
    // than it has samples for.
    if (frames != 100) {
      std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
      f.seekp(offsetof(ECGRECORD, frameCount));
      f.write(reinterpret_cast<const char*>(&frames), sizeof frames);
    }
    return file.string();
  }
  fs::path folder_;
};

TEST_F(SkeletonPlugin, RefusedRecordingsShowOneBoxInThePluginTextsAndLeaveTheTextsAlone) {
  struct Case {
    std::string path;
    const char* message;
  };
  // The records are written while this array is built, so they exist before the first case runs.
  // The second path is never written, and the third differs from an accepted record only in its
  // lead set of 1.
  const Case cases[] = {
      {"", "Cstring_NoFile"},
      {(folder_ / "missing.ecg").string(), "Cstring_NoFile"},
      {WriteRecord("leadset1.ecg", 1), "Cstring_NotSupport"},
      {WriteRecord("toomany.ecg", 0, kEcgRecordMaxFrames + 1), "Cstring_NotSupport"},
  };
  for (const Case& c : cases) {
    // Filled with zeros, so the texts copied in below are terminated whatever their length.
    std::vector<char16_t> feature(kSpecialTextCapacity, u'\0'), diagnosis(kSpecialTextCapacity, u'\0');
    std::u16string f = u"窦性心律", d = u"正常心电图";
    std::copy(f.begin(), f.end(), feature.begin());
    std::copy(d.begin(), d.end(), diagnosis.begin());
    // It must exist before the entry call, which returns only once its box is answered. A new one
    // for each case starts the box count at zero.
    Answerer answerer;
    const int32_t result = ShowSkeletonDlg(c.path.c_str(), feature.data(), diagnosis.data(), "TavrinNET", "English");
    EXPECT_EQ(result, plugin::kDialogCancelled) << c.path;
    ASSERT_EQ(answerer.boxes.size(), 1u) << c.path;
    EXPECT_EQ(answerer.boxes[0].text, QString::fromLatin1(c.message)) << c.path;
    EXPECT_EQ(answerer.boxes[0].caption, QStringLiteral("Cstring_WindowTitle"));
    EXPECT_EQ(answerer.boxes[0].buttons, QStringList{QStringLiteral("Cstring_OK")});
    EXPECT_TRUE(answerer.dialogTitle.isEmpty()) << "the dialog must not open";
    // Reading stops at the first zero, so this compares the text and not the whole buffer.
    EXPECT_EQ(std::u16string(feature.data()), f);
    EXPECT_EQ(std::u16string(diagnosis.data()), d);
    // The state is shared by all runs, so a refusal must not leave a record marked as loaded.
    EXPECT_FALSE(SkeletonState().recordLoaded);
  }
}

TEST_F(SkeletonPlugin, AnAcceptedRecordingOpensTheDialogAndTheTextsComeBack) {
  const std::string path = WriteRecord("good.ecg", 0);
  std::vector<char16_t> feature(kSpecialTextCapacity, u'\0'), diagnosis(kSpecialTextCapacity, u'\0');
  // A non-empty conclusion shows that the text goes in as well as out: "A" becomes "A (reviewed)".
  diagnosis[0] = u'A';
  Answerer answerer;
  EXPECT_EQ(ShowSkeletonDlg(path.c_str(), feature.data(), diagnosis.data(), "TavrinNET", "English"),
            plugin::kDialogClosed);
  EXPECT_TRUE(answerer.boxes.empty());
  EXPECT_EQ(answerer.dialogTitle, QStringLiteral("Cstring_WindowTitle"));
  EXPECT_TRUE(SkeletonState().recordLoaded);
  EXPECT_EQ(SkeletonState().record->frameCount, 100u);
  EXPECT_EQ(std::u16string(diagnosis.data()), u"A (reviewed)");
}

TEST(PluginUnits, PixelsPerMillimetre) {
  struct Case {
    int dpi, pixels;
  };
  // The expected values are dpi / 25.4 to the nearest whole pixel: 96 gives 3.78, so 4; 600 gives
  // 23.6, so 24. A device that reports 0 dpi gives 0.
  for (const Case c : {Case{96, 4}, Case{72, 3}, Case{600, 24}, Case{254, 10}, Case{0, 0}}) {
    EXPECT_EQ(plugin::PixelsPerMillimetre(c.dpi), c.pixels) << c.dpi;
  }
}

TEST(PluginFonts, ArialByTheFaceTableOneUnitTallerInRussian) {
  struct FontCase {
    const char* language;
    int height;
    bool bold;
    int pixels;
    int weight;
  };
  // Russian turns a height of 14 into 15 pixels, while Chinese and English keep the height they
  // ask for. Bold changes the weight alone.
  for (const FontCase& c : {FontCase{"Chinese", 14, true, 14, QFont::Bold}, FontCase{"Russian", 14, false, 15, QFont::Normal},
                            FontCase{"English", 9, false, 9, QFont::Normal}}) {
    const QFont font = plugin::PluginFont(QString::fromLatin1(c.language), c.height, c.bold);
    EXPECT_EQ(font.families(), platform::ui::FontFamiliesFor(QStringLiteral("Arial")));
    EXPECT_EQ(font.pixelSize(), c.pixels) << c.language;
    EXPECT_EQ(font.weight(), c.weight) << c.language;
  }
}

}  // namespace
