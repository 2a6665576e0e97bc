#pragma once
// Pictures written as PNG files, whole or not at all: written beside the file and renamed
// into place, so whoever reads the file never meets half a picture.
#include <SDL.h>

#include <filesystem>
#include <string>

namespace dw::app {

/// Writes `surface` to `file`, making its folder; false with the reason in `problem`.
bool writePng(SDL_Surface* surface, const std::filesystem::path& file, std::string& problem);

}  // namespace dw::app
