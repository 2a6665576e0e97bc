/*
 * Saves a surface as PNG by way of a temporary sibling file, handing any failure back as text in
 * `problem`.
 */
#include "window/PngFile.h"

#include <SDL_image.h>

#include <system_error>

namespace dw::app {

bool writePng(SDL_Surface* surface, const std::filesystem::path& file, std::string& problem) {
    std::filesystem::path partial = file;
    // "out/a.png" is first written as "out/a.png.part"; staying in the same folder keeps the
    // rename from having to copy between file systems.
    partial += ".part";
    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    if (error) {
        problem = error.message();
        return false;
    }
    if (IMG_SavePNG(surface, partial.c_str()) != 0) {
        problem = IMG_GetError();
        std::filesystem::remove(partial, error);
        return false;
    }
    std::filesystem::rename(partial, file, error);
    if (error) {
        problem = error.message();
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        return false;
    }
    return true;
}

}  // namespace dw::app
