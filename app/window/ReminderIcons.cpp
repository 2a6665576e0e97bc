#include "window/ReminderIcons.h"

#include <SDL_image.h>

#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <system_error>

#include "board/DiePictures.h"
#include "window/PictureBook.h"
#include "window/PngFile.h"
#include "window/TextCache.h"

namespace dw::app {

namespace {
constexpr int kIconDieLevel = 4;  ///< the orange five, the die a player meets early

// SDL's pictures, fonts and image files are not to be used by two threads at once: games
// starting together on several threads make their icons in turn.
std::mutex painting;

struct FreeSurface {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct FreeRenderer {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
using Surface = std::unique_ptr<SDL_Surface, FreeSurface>;

/// True when `file` is a picture the game can read, `size` pixels square.
bool isIconFile(const std::filesystem::path& file, int size) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return false;
    Surface picture(IMG_Load(file.c_str()));
    return picture && picture->w == size && picture->h == size;
}

/// The small icon is the die alone; the large one lays it on a board cell with a coin, as
/// the reminders speak of income waiting.
void paintIcon(PictureBook& book, std::string_view name, float size) {
    std::string die = GameResources::builtIn().items.at(kIconDieLevel);
    if (name == "small_icon") {
        book.draw(die, {0, 0, size, size});
        return;
    }
    book.draw("cell", {0, 0, size, size});
    book.draw(die, {size * 0.1f, size * 0.08f, size * 0.62f, size * 0.62f});
    book.draw("gold", {size * 0.52f, size * 0.52f, size * 0.42f, size * 0.42f});
}

/// The icon drawn on a transparent picture of its size; none (with the reason) when it cannot be.
Surface drawIcon(const ReminderIcon& icon, std::string& problem) {
    Surface surface(SDL_CreateRGBSurfaceWithFormat(0, icon.size, icon.size, 32, SDL_PIXELFORMAT_RGBA32));
    std::unique_ptr<SDL_Renderer, FreeRenderer> renderer(surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr);
    if (!renderer) {
        problem = SDL_GetError();
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 0);
    SDL_RenderClear(renderer.get());
    try {
        TextCache text(renderer.get());
        PictureBook book(renderer.get(), text);
        paintIcon(book, icon.name, static_cast<float>(icon.size));
        SDL_RenderFlush(renderer.get());
    } catch (const FontMissing& e) {
        problem = e.what();
        return nullptr;
    }
    return surface;
}
}  // namespace

services::IconFiles cacheReminderIcons(const std::filesystem::path& folder, std::ostream& report) {
    // An icon drawn once serves every later game of the process.
    static std::map<std::string_view, Surface> drawn;
    std::lock_guard painter(painting);
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    if (error) absolute = folder;
    services::IconFiles files;
    for (const ReminderIcon& icon : kReminderIcons) {
        std::filesystem::path file = absolute / (std::string(icon.name) + ".png");
        if (!isIconFile(file, icon.size)) {
            std::string problem;
            Surface& picture = drawn[icon.name];
            if (!picture) picture = drawIcon(icon, problem);
            if (!picture || !writePng(picture.get(), file, problem)) {
                report << "dicewall: the reminder icon " << file.string() << " cannot be written (" << problem
                       << "); reminders show without it\n";
                continue;
            }
        }
        files.emplace(icon.name, file.string());
    }
    return files;
}

bool paintIconFile(const ReminderIcon& icon, const std::filesystem::path& file, std::string& problem) {
    std::lock_guard painter(painting);
    Surface picture = drawIcon(icon, problem);
    return picture && writePng(picture.get(), file, problem);
}

}  // namespace dw::app
