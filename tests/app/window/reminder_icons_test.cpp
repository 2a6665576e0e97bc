// The reminders' icons: painted by the game into the save's icon folder once, as the first
// reminder shows, at their sizes, handed to the desktop as files; a folder that cannot take
// them is told and the reminders go without icons.
#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "support/Harness.h"
#include "support/TempDir.h"
#include "window/ReminderIcons.h"

namespace dw::test {
namespace {

struct FreeSurface {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Picture = std::unique_ptr<SDL_Surface, FreeSurface>;

bool startsAsPng(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char head[8] = {};
    in.read(head, sizeof head);
    return in && std::string(head, sizeof head) == "\x89PNG\r\n\x1a\n";
}

/// The picture in RGBA32, or none when the file is no PNG.
Picture readPng(const std::filesystem::path& file) {
    if (!startsAsPng(file)) return nullptr;
    Picture read(IMG_Load(file.c_str()));
    if (!read) return nullptr;
    return Picture(SDL_ConvertSurfaceFormat(read.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

struct Coverage {
    int opaque = 0;   ///< pixels drawn (alpha above half)
    int colours = 0;  ///< distinct colours among them, to a step of 16
};
Coverage coverageOf(SDL_Surface* picture) {
    Coverage c;
    std::set<int> colours;
    for (int y = 0; y < picture->h; ++y)
        for (int x = 0; x < picture->w; ++x) {
            auto* p = static_cast<const Uint8*>(picture->pixels) + y * picture->pitch + x * 4;
            if (p[3] < 128) continue;
            ++c.opaque;
            colours.insert((p[0] / 16) << 8 | (p[1] / 16) << 4 | (p[2] / 16));
        }
    c.colours = static_cast<int>(colours.size());
    return c;
}

void writeSolidPng(const std::filesystem::path& file, int size) {
    Picture solid(SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(solid.get(), nullptr, SDL_MapRGBA(solid->format, 255, 0, 0, 255));
    ASSERT_EQ(IMG_SavePNG(solid.get(), file.c_str()), 0);
}

/// A game on a save in `dir` whose player has left it an hour ago: the first reminder is shown.
std::vector<services::Notification> firstReminderShown(const std::filesystem::path& dir) {
    Harness h(Harness::onDisk(dir));
    h.run("app blur");
    h.wallSeconds += 3600;
    h.frames(1);
    return h.reminders.shown;
}

TEST(ReminderIcons, TheGamePaintsBothIntoTheSaveFolderAtTheirSizes) {
    TempDir dir;
    auto shown = firstReminderShown(dir.path());
    for (const app::ReminderIcon& icon : app::kReminderIcons) {
        SCOPED_TRACE(std::string(icon.name));
        std::filesystem::path file = dir.path() / "icons" / (std::string(icon.name) + ".png");
        Picture picture = readPng(file);
        ASSERT_TRUE(picture) << file << " is no PNG";
        EXPECT_EQ(picture->w, icon.size);
        EXPECT_EQ(picture->h, icon.size);
        // A drawn die, not an empty or flat square: most of it covered, in several colours,
        // with the corners left clear round its rounded edge.
        Coverage c = coverageOf(picture.get());
        EXPECT_GT(c.opaque, icon.size * icon.size / 2);
        EXPECT_GE(c.colours, 4);
        EXPECT_LT(static_cast<const Uint8*>(picture->pixels)[3], 128) << "the top left corner is drawn on";
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].smallIcon, (dir.path() / "icons" / "small_icon.png").string());
    EXPECT_EQ(shown[0].largeIcon, (dir.path() / "icons" / "large_icon.png").string());
}

TEST(ReminderIcons, AreWrittenOnceAndPaintedAgainOnlyWhenDamaged) {
    TempDir dir;
    std::filesystem::path icons = dir.path() / "icons";
    { Harness started(Harness::onDisk(dir.path())); }
    EXPECT_FALSE(std::filesystem::exists(icons)) << "painted before any reminder showed";
    ASSERT_FALSE(firstReminderShown(dir.path()).empty());
    writeSolidPng(icons / "small_icon.png", 24);  // a good icon of its size stays as it is
    std::ofstream(icons / "large_icon.png") << "not a picture";
    ASSERT_FALSE(firstReminderShown(dir.path()).empty());
    Picture small = readPng(icons / "small_icon.png");
    ASSERT_TRUE(small);
    EXPECT_EQ(coverageOf(small.get()).colours, 1);
    Picture large = readPng(icons / "large_icon.png");
    ASSERT_TRUE(large);
    EXPECT_EQ(large->w, 96);
    EXPECT_GE(coverageOf(large.get()).colours, 4);

    writeSolidPng(icons / "large_icon.png", 24);  // a picture of the wrong size is painted again
    auto files = app::cacheReminderIcons(icons, std::cerr);
    large = readPng(icons / "large_icon.png");
    ASSERT_TRUE(large);
    EXPECT_EQ(large->w, 96);
    EXPECT_EQ(files.size(), 2u);
}

TEST(ReminderIcons, AFolderThatCannotTakeThemIsToldAndRemindersGoWithoutIcons) {
    TempDir dir;
    std::ofstream(dir.path() / "icons") << "a file where the folder should be";
    std::ostringstream report;
    EXPECT_TRUE(app::cacheReminderIcons(dir.path() / "icons", report).empty());
    EXPECT_NE(report.str().find("small_icon.png cannot be written"), std::string::npos) << report.str();
    EXPECT_NE(report.str().find("large_icon.png cannot be written"), std::string::npos) << report.str();

    auto shown = firstReminderShown(dir.path());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "My Commander!");
    EXPECT_EQ(shown[0].smallIcon, "");
    EXPECT_EQ(shown[0].largeIcon, "");
}

}  // namespace
}  // namespace dw::test
