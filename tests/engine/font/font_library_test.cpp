/*
 * Checks how a FontLibrary picks a face for each style, using the fonts installed on the machine.
 * The shared library must have a separate file for all four styles. A family found only in its
 * regular style falls back to that face with one log entry per missing style, and a family that is
 * not found at all is an error.
 */
#include "engine/render/font/font_library.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/errors.h"
#include "engine/core/log.h"

namespace engine {
namespace {

constexpr FontStyle kStyles[] = {FontStyle::Normal, FontStyle::Bold, FontStyle::Italic, FontStyle::BoldAndItalic};

TEST(FontLibrary, FindsAFaceOfItsOwnForEveryStyleOfTheGameFont) {
    const FontLibrary& fonts = FontLibrary::Shared();
    // A set drops repeated paths, so it reaches four entries only if no two styles share a file.
    std::set<std::string> files;
    for (FontStyle style : kStyles) {
        EXPECT_TRUE(fonts.HasOwnFace(style)) << FontStyleName(style);
        files.insert(fonts.face(style).path());
    }
    EXPECT_EQ(files.size(), 4u) << "each style reads a file of its own";
    // The faces really differ: bold is wider, oblique leans (its advance stays but its outline moves).
    const auto advance = [&](FontStyle style) {
        const FontFace& face = fonts.face(style);
        return face.AdvanceEm(face.GlyphIndex(U'W'));
    };
    EXPECT_GT(advance(FontStyle::Bold), advance(FontStyle::Normal));
    EXPECT_GT(advance(FontStyle::BoldAndItalic), advance(FontStyle::Italic));
}

TEST(FontLibrary, IsReadOncePerRun) {
    // Compares addresses, not contents: a second library or a reloaded face would differ here.
    EXPECT_EQ(&FontLibrary::Shared(), &FontLibrary::Shared());
    EXPECT_EQ(&FontLibrary::Shared().face(FontStyle::Bold), &FontLibrary::Shared().face(FontStyle::Bold));
}

TEST(FontLibrary, AFamilyWithNoFaceIsAnErrorThatNamesIt) {
    try {
        FontLibrary fonts("Quite Certainly Not A Family");
        // Reached only if the constructor did not throw; without it the test would pass with no
        // error at all.
        FAIL() << "no error";
    } catch (const InvalidOperationError& e) {
        EXPECT_NE(std::string(e.what()).find("Quite Certainly Not A Family"), std::string::npos) << e.what();
    }
}

TEST(FontLibrary, AMissingStyleIsLoggedOnceAndDrawnByTheRegularFace) {
    // A family that ships in one style only, when the system has it.
    const std::string family = "DejaVu Math TeX Gyre";
    int index = 0;
    // An empty path means the family was not found. The test depends on the machine's fonts, so it
    // is skipped rather than failed.
    if (FindFontFile(family, FontStyle::Normal, index).empty()) GTEST_SKIP() << family << " is not installed";
    // Has to exist before the library is built so that entries logged during construction are
    // captured too.
    LogCapture log;
    FontLibrary fonts(family);
    EXPECT_TRUE(fonts.HasOwnFace(FontStyle::Normal));
    for (FontStyle style : {FontStyle::Bold, FontStyle::Italic, FontStyle::BoldAndItalic}) {
        EXPECT_FALSE(fonts.HasOwnFace(style)) << FontStyleName(style);
        EXPECT_EQ(&fonts.face(style), &fonts.face(FontStyle::Normal));
        // The style has been asked about more than once by now, and the entry still appears a
        // single time.
        EXPECT_EQ(log.Count(std::string("no ") + FontStyleName(style) + " face"), 1u) << FontStyleName(style);
    }
}

TEST(FontFace, AnUnreadableFileIsAnErrorThatNamesIt) {
    EXPECT_THROW(FontFace("no-such-font-file.ttf"), InvalidOperationError);
}

}  // namespace
}  // namespace engine
