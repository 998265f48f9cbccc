/*
 * Tests which sound file names may be looked up and how the bundle folder resolver turns them into
 * paths. The resolver is shared by the whole program, so the test that sets it clears it again.
 */
#include "platform/audio/AudioFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/audio/AudioTestFiles.h"

namespace {

TEST(AudioFilesTest, OnlyRelativeNamesWithoutParentStepsAreLookedUp) {
    // A name fails when one of its steps is exactly "..", so "..wav" and "a..b.wav" pass. The last
    // case gives its length explicitly to keep the zero byte, at which a C string would end.
    const std::pair<std::string, bool> cases[] = {
        {"bgm_00.m4a", true},
        {"se/hit.wav", true},
        {"..wav", true},
        {"a..b.wav", true},
        {"", false},
        {"/etc/passwd", false},
        {"../secret.wav", false},
        {"se/../../x.wav", false},
        {"se/..", false},
        {"..", false},
        {std::string("a\0b", 3), false},
    };
    for (const auto& [name, safe] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(isSafeAudioFileName(name), safe);
    }
}

TEST(AudioFilesTest, BundleFolderResolverFindsOnlyItsFiles) {
    TempFolder folder;
    std::filesystem::create_directories(folder.file("bundle/se"));
    writeTextFile(folder.file("bundle/se/hit.wav"), "x");
    writeTextFile(folder.file("secret.wav"), "x");

    EXPECT_EQ(resolveAudioFile("se/hit.wav"), ""); // no bundle yet
    setAudioPathResolver(bundleDirectoryResolver(folder.file("bundle")));
    EXPECT_EQ(resolveAudioFile("se/hit.wav"), folder.file("bundle/se/hit.wav"));
    EXPECT_EQ(resolveAudioFile("se/miss.wav"), "");
    EXPECT_EQ(resolveAudioFile("se"), ""); // a folder is no sound file
    EXPECT_EQ(resolveAudioFile("../secret.wav"), "");
    setAudioPathResolver({});
}

} // namespace
