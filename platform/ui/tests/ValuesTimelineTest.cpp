// Named values, skins, image resources, the attribute grammar and the kit's timeline.
#include "TestSupport.h"

#include <QImage>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace kittest {
namespace {

// Exercises the kit's named values, its attribute parsers and its frame timeline. Names are looked
// up in shared tables filled by LoadValues or the SetNamed calls, and both layout texts and colour
// attributes can refer to them. Failed lookups and parses give an empty or invalid value, and a
// separate flag tells that apart from a real one. Timeline handlers are called from the event
// loop, so their tests have to keep it running and unregister local handlers before leaving.
TEST(KitValues, LoadsStringsColoursAndSkins) {
  ASSERT_TRUE(LoadValues("VALUES:test_values"));
  bool found = false;
  EXPECT_EQ(NamedString("ver", &found), "5.0");
  EXPECT_TRUE(found);
  EXPECT_EQ(NamedString("LoginWnd_Title"), QString::fromUtf8("心电工作站 5.0 登录"));
  EXPECT_EQ(NamedString("nothing", &found), QString());
  EXPECT_FALSE(found);
  EXPECT_EQ(NamedColor("title"), QColor(0x3d, 0x5a, 0x99));
  EXPECT_FALSE(NamedColor("nothing").isValid());

  const Skin* skin = FindSkin("skin_states");
  ASSERT_NE(skin, nullptr);
  // The image holds two frames of 2 by 2 pixels, red and then blue. Asking for state 7 gives frame
  // 1, the last one.
  EXPECT_EQ(skin->states, 2);
  EXPECT_EQ(skin->StateSize(), QSize(2, 2));
  EXPECT_EQ(skin->State(0).toImage().pixelColor(0, 0), QColor(Qt::red));
  EXPECT_EQ(skin->State(1).toImage().pixelColor(1, 1), QColor(Qt::blue));
  EXPECT_EQ(skin->State(7).toImage().pixelColor(0, 0), QColor(Qt::blue)) << "clamped to the last frame";
  const Skin* missing = FindSkin("skin_missing");
  // A skin that is declared but has no image is still found and yields null pictures; only an
  // undeclared name gives a null pointer.
  ASSERT_NE(missing, nullptr);
  EXPECT_TRUE(missing->State(0).isNull());
  EXPECT_EQ(FindSkin("no_skin"), nullptr);

  EXPECT_FALSE(LoadValues("values:no_such_values"));
  EXPECT_FALSE(LoadValues("values:broken_values"));
  EXPECT_EQ(NamedString("x", &found), QString());
  EXPECT_FALSE(found) << "nothing is taken from a malformed document";

  EXPECT_FALSE(LoadImageResource("PNG:test_states").isNull());
  EXPECT_FALSE(LoadImageResource("png:TEST_STATES").isNull());
  EXPECT_TRUE(LoadImageResource("PNG:nothing").isNull());
}

TEST(KitValues, LayoutTextsNameStringValues) {
  SetNamedString("greeting", QString::fromUtf8("你好"));
  EXPECT_EQ(ResolveText("@string/greeting"), QString::fromUtf8("你好"));
  // An unknown reference stays as written, so it remains visible in the layout.
  EXPECT_EQ(ResolveText("@string/unknown"), "@string/unknown");
  EXPECT_EQ(ResolveText("plain"), "plain");
  QWidget root;
  auto* label = new QLabel("@string/greeting", &root);
  // TranslateLayout also resolves string references, with no translator needed.
  TranslateLayout(&root);
  EXPECT_EQ(label->text(), QString::fromUtf8("你好"));
}

TEST(KitValues, AttributeGrammar) {
  struct IntCase {
    const char* text;
    bool ok;
    int value;
  };
  // Surrounding blanks and a sign are accepted, also before hex: "-0x10" is -16. The whole text
  // has to be a number, so "12px" fails, and so does 99999999999, which exceeds a 32-bit int. A
  // failure gives 0.
  const IntCase ints[] = {
      {"200", true, 200},   {" 0x1F ", true, 31}, {"0X10", true, 16}, {"-3", true, -3}, {"+7", true, 7},
      {"", false, 0},       {"12px", false, 0},   {"0x", false, 0},   {"99999999999", false, 0},
      {"-0x10", true, -16},
  };
  for (const IntCase& c : ints) {
    // Starts as the opposite of the expected flag, so a parser that never sets it fails the check.
    bool ok = !c.ok;
    EXPECT_EQ(ParseAttributeInt(c.text, &ok), c.value) << c.text;
    EXPECT_EQ(ok, c.ok) << c.text;
  }
  // Set before the parsing below, because "brand" is looked up as a named colour.
  SetNamedColor("brand", QColor(1, 2, 3));
  struct ColorCase {
    const char* text;
    QColor color;
  };
  // An invalid QColor marks a text that has to be refused: a channel above 255, a bad digit, or
  // four values in rgb, which only rgba takes.
  const ColorCase colors[] = {
      {"#b5b5b5", QColor(0xb5, 0xb5, 0xb5)},
      {"#fff", QColor(255, 255, 255)},
      {"#11223380", QColor(0x11, 0x22, 0x33, 0x80)},  // alpha last
      {"rgb(1,2,3)", QColor(1, 2, 3)},
      {"RGBA(1, 2, 3, 4)", QColor(1, 2, 3, 4)},
      {"brand", QColor(1, 2, 3)},
      {"", QColor()},
      {"#12", QColor()},
      {"#gggggg", QColor()},
      {"rgb(300,0,0)", QColor()},
      {"rgb(1,2,3,4)", QColor()},
      {"nonsense", QColor()},
  };
  for (const ColorCase& c : colors) {
    const QColor got = ParseAttributeColor(c.text);
    EXPECT_EQ(got.isValid(), c.color.isValid()) << c.text;
    if (c.color.isValid()) {
      EXPECT_EQ(got, c.color) << c.text;
    }
  }
}

// Counts its frames and can unregister itself from within the callback, which the timeline has to
// survive while it is calling handlers. A stopAfter of 0 keeps it registered.
class CountingHandler : public TimelineHandler {
 public:
  void OnNextFrame() override {
    ++frames;
    if (stopAfter > 0 && frames >= stopAfter) UnregisterTimelineHandler(this);
  }
  int frames = 0;
  int stopAfter = 0;
};

TEST(KitTimeline, CallsHandlersUntilTheyUnregister) {
  CountingHandler a;
  CountingHandler b;
  b.stopAfter = 3;
  RegisterTimelineHandler(&a);
  // A second registration adds nothing: the single unregister call below is enough to stop the
  // frames.
  RegisterTimelineHandler(&a);
  RegisterTimelineHandler(&b);
  EXPECT_TRUE(IsTimelineHandlerRegistered(&a));
  ASSERT_TRUE(WaitUntil([&] { return a.frames >= 10; }));
  // The timeline went on until `a` had 10 frames, yet `b` stayed at the 3 after which it left.
  EXPECT_EQ(b.frames, 3);
  EXPECT_FALSE(IsTimelineHandlerRegistered(&b));
  UnregisterTimelineHandler(&a);
  const int stopped = a.frames;
  // Keeps the event loop running, so a handler that was still registered would go on counting.
  QTest::qWait(50);
  EXPECT_EQ(a.frames, stopped);
  UnregisterTimelineHandler(&a);  // twice is harmless
  RegisterTimelineHandler(nullptr);
  EXPECT_FALSE(IsTimelineHandlerRegistered(nullptr));
}

}  // namespace
}  // namespace kittest
