// Where a window stands on its screen, as offscreen and under a real window manager
// (scripts/under-window-manager.sh): a preview that covers the screen's work area with its frame,
// its title bar on the screen.
#pragma once

#include <QRect>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace holtertest {

// Waits (at most 20 s: a window manager maximises a window after it is mapped, and on a loaded
// machine mapping alone can take seconds) until `window`,
// frame included, covers the work area of its screen; then checks that it does and that it is
// maximised, so its title bar and its edges are on the screen.
inline void ExpectOverTheWorkArea(QWidget* window)
{
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 20000));
    const QRect area = window->screen()->availableGeometry();
    QTest::qWaitFor([&] { return window->frameGeometry() == area; }, 20000);
    EXPECT_EQ(window->frameGeometry(), area);
    EXPECT_TRUE(window->isMaximized());
    EXPECT_GE(window->width(), 640);
    EXPECT_GE(window->height(), 480);
}

}  // namespace holtertest
