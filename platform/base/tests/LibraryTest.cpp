/*
 * Opens a plugin that must sit beside the test program, fetches its entry points by name and calls
 * through them. The first test follows one handle from opening through a move to closing; the
 * second runs a row of refused opens on one handle before a good one.
 */
#include "TestPlugin.h"
#include "TestSupport.h"

#include <platform/Folders.h>
#include <platform/Library.h>

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Library, LoadsByNameFromTheProgramFolderAndCallsTheFactory)
{
    EXPECT_EQ(Library::PathFor("PlatformBaseTestPlugin"), ProgramFolder() / "libPlatformBaseTestPlugin.so");
    Library library("PlatformBaseTestPlugin");
    ASSERT_TRUE(library.IsOpen()) << library.LastError();
    auto create = library.Function<CreateTestCounterFn>("CreateTestCounter");
    auto destroy = library.Function<DestroyTestCounterFn>("DestroyTestCounter");
    ASSERT_NE(create, nullptr);
    ASSERT_NE(destroy, nullptr);
    // The plugin both makes and destroys the counter, and this happens while the library is still
    // open, because closing may unmap the code behind these pointers.
    TestCounter* counter = create(40);
    EXPECT_EQ(counter->Add(2), 42);
    destroy(counter);

    EXPECT_EQ(library.Symbol("HiddenHelper"), nullptr);
    EXPECT_FALSE(library.LastError().empty());
    EXPECT_EQ(library.Symbol("NoSuchEntry"), nullptr);

    // The move hands over the open handle, so the source reports closed and one object is left to
    // close it.
    Library moved = std::move(library);
    EXPECT_FALSE(library.IsOpen());
    EXPECT_TRUE(moved);
    moved.Close();
    EXPECT_FALSE(moved);
    EXPECT_EQ(moved.Symbol("CreateTestCounter"), nullptr);
}

TEST(Library, MissingOrUnsafeNamesLeaveTheHandleEmpty)
{
    test::ScratchFolder folder;
    Library library;
    EXPECT_FALSE(library.Open("NoSuchLibrary"));
    EXPECT_FALSE(library.LastError().empty());
    EXPECT_FALSE(library.Open("PlatformBaseTestPlugin", folder.path()));  // not in that folder
    // Names are file names, never paths.
    EXPECT_FALSE(library.Open("../bin/PlatformBaseTestPlugin"));
    EXPECT_FALSE(library.Open(""));
    // A file that is not a library.
    test::WriteBytes(folder / "libFake.so", "not an ELF file");
    EXPECT_FALSE(library.Open("Fake", folder.path()));
    // The failed opens above must leave no half-open state behind.
    EXPECT_FALSE(library.IsOpen());
    // Opening from an explicit folder works too.
    EXPECT_TRUE(library.Open("PlatformBaseTestPlugin", ProgramFolder()));
}

}  // namespace
}  // namespace platform
