// Classic windows inside layout elements: unknown and empty classes, windows per element with
// what their factory made, and the one shared wave window across several pages.
#include "MainTestSupport.h"

#include <WorkstationShell/RealWndHandler.h>

#include <platform/ui/Layout.h>

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace workstation {
namespace {

namespace ui = platform::ui;

// What a "sample_dlg" factory makes besides the window: the case record of the view.
struct CaseRecordStandIn {
    static int& Alive()
    {
        static int alive = 0;
        return alive;
    }
    CaseRecordStandIn() { ++Alive(); }
    ~CaseRecordStandIn() { --Alive(); }
};

class RealWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::AddResourceFolder(QString::fromUtf8(QUENTA_SHELL_TEST_KIT));
        handler = std::make_unique<CSouiRealWndHandler>();
        ui::SetRealWindowHandler(handler.get());
    }
    void TearDown() override
    {
        handler.reset();
        EXPECT_EQ(ui::GetRealWindowHandler(), nullptr);  // the handler takes itself out
    }
    static QWidget* Page(const char* layout) { return ui::LoadLayout(QString::fromLatin1(layout)); }
    static ui::RealWindowElement* Element(QWidget* page, const char* name)
    {
        return ui::FindChildByName<ui::RealWindowElement>(page, QString::fromLatin1(name));
    }

    std::unique_ptr<CSouiRealWndHandler> handler;
};

TEST_F(RealWindows, UnknownEmptyAndUnregisteredClassesGetNoWindow)
{
    std::unique_ptr<QWidget> page(Page("page_wave_hosts"));  // its wave class is not registered here
    ASSERT_NE(page, nullptr);
    for (const char* name : {"wave_area", "no_class_area", "preview_area"}) {
        ui::RealWindowElement* element = Element(page.get(), name);
        ASSERT_NE(element, nullptr) << name;
        EXPECT_EQ(element->RealWindow(), nullptr) << name;
        EXPECT_EQ(element->Data(), nullptr) << name;
    }
    EXPECT_FALSE(handler->IsRegistered(kWndClassDrawWave));
    EXPECT_EQ(handler->SharedWindow(kWndClassDrawWave), nullptr);
}

TEST_F(RealWindows, EachElementGetsItsOwnWindowAndItsObjectsGoWithIt)
{
    int released = 0;
    handler->RegisterClass(
        kWndClassSample,
        [](ui::RealWindowElement& element) {
            element.SetData(new CaseRecordStandIn);
            auto* view = new QWidget;
            view->setObjectName(QStringLiteral("sample_view"));
            return view;
        },
        [&released](void* data) {
            ++released;
            delete static_cast<CaseRecordStandIn*>(data);
        });
    std::unique_ptr<QWidget> first(Page("page_sample_test"));
    std::unique_ptr<QWidget> second(Page("page_sample_test"));
    ui::RealWindowElement* a = Element(first.get(), "sample_area");
    ui::RealWindowElement* b = Element(second.get(), "sample_area");
    ASSERT_NE(a->RealWindow(), nullptr);
    ASSERT_NE(b->RealWindow(), nullptr);
    EXPECT_NE(a->RealWindow(), b->RealWindow());
    EXPECT_EQ(ui::ControlId(a->RealWindow()), 1234);  // the element's id
    EXPECT_EQ(a->RealWindow()->parentWidget(), a);
    EXPECT_EQ(CaseRecordStandIn::Alive(), 2);

    QPointer<QWidget> view = a->RealWindow();
    first.reset();
    EXPECT_TRUE(view.isNull());
    EXPECT_EQ(released, 1);
    EXPECT_EQ(CaseRecordStandIn::Alive(), 1);
    second.reset();
    EXPECT_EQ(released, 2);
    EXPECT_EQ(CaseRecordStandIn::Alive(), 0);
}

TEST_F(RealWindows, TheSharedWaveWindowOutlivesTheClosingOfOneOfSeveralPages)
{
    int made = 0;
    int object = 0;
    handler->RegisterSharedClass(kWndClassDrawWave, [&](ui::RealWindowElement& element) {
        ++made;
        element.SetData(&object);
        return new QWidget;
    });
    std::unique_ptr<QWidget> one(Page("page_wave_hosts"));
    std::unique_ptr<QWidget> two(Page("page_wave_hosts"));
    QPointer<QWidget> wave = handler->SharedWindow(kWndClassDrawWave);
    ASSERT_FALSE(wave.isNull());
    EXPECT_EQ(Element(one.get(), "wave_area")->RealWindow(), wave.data());
    EXPECT_EQ(Element(two.get(), "wave_area")->RealWindow(), wave.data());
    EXPECT_EQ(Element(two.get(), "wave_area")->Data(), &object);
    EXPECT_EQ(wave->parentWidget(), Element(two.get(), "wave_area"));

    // The page holding it closes: the window moves to the other page.
    two.reset();
    ASSERT_FALSE(wave.isNull());
    EXPECT_EQ(wave->parentWidget(), Element(one.get(), "wave_area"));
    // A third page still gets it.
    std::unique_ptr<QWidget> three(Page("page_wave_hosts"));
    EXPECT_EQ(Element(three.get(), "wave_area")->RealWindow(), wave.data());
    EXPECT_EQ(wave->parentWidget(), Element(three.get(), "wave_area"));
    // Closing a page that does not hold it leaves it where it is.
    one.reset();
    EXPECT_EQ(wave->parentWidget(), Element(three.get(), "wave_area"));
    // The last one closes: the window waits outside, hidden, for the next page.
    three.reset();
    ASSERT_FALSE(wave.isNull());
    EXPECT_EQ(wave->parentWidget(), nullptr);
    EXPECT_FALSE(wave->isVisible());
    std::unique_ptr<QWidget> four(Page("page_wave_hosts"));
    EXPECT_EQ(Element(four.get(), "wave_area")->RealWindow(), wave.data());
    EXPECT_EQ(made, 1);
    four.reset();
    // The handler's end deletes it.
    handler.reset();
    EXPECT_TRUE(wave.isNull());
}

}  // namespace
}  // namespace workstation
