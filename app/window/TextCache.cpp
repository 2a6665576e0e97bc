/*
 * Turns a text, its style and its box into a layout of lines, then each line into a white texture
 * that is tinted as it is copied to the renderer. Layouts and line textures are kept in two maps
 * and stamped with one shared frame counter, so a text that stays on screen costs two lookups a
 * frame. The trimming in endFrame frees textures and may close fonts, so it must run after the
 * frame's drawing.
 */
#include "window/TextCache.h"

#include <algorithm>
#include <cmath>

#include "window/LeastRecentlyUsed.h"

namespace dw::app {

namespace {
constexpr std::uint64_t kKeepFrames = 120;  ///< a texture unused this long is let go
constexpr std::uint64_t kSweepEvery = 60;

// The separator parts the text from its size: without it "A1" at 20 and "A" at 120 would both give
// "A120".
std::string key(std::string_view text, int pixelSize, bool bold) {
    return std::string(text) + '\x1f' + std::to_string(pixelSize) + (bold ? "b" : "r");
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {}

TextCache::~TextCache() {
    // The SDL renderer must still be alive here, since destroying it would take its textures
    // along.
    for (auto& [k, line] : lines_) SDL_DestroyTexture(line.texture);
}

TextLayout layOutText(Fonts& fonts, std::string_view text, const TextCache::Style& style, SDL_FRect area) {
    const int pixelSize = std::max(kSmallestPixelSize, static_cast<int>(std::lround(style.pixelSize)));
    return layOutText(fonts, text, style.kind, pixelSize, style.bold, static_cast<int>(area.w), static_cast<int>(area.h));
}

const TextLayout& TextCache::layoutFor(std::string_view text, const Style& style, SDL_FRect area) {
    // Colour and alignment change nothing in a layout and stay out of its key. The box enters in
    // whole pixels, cut the same way as layOutText cuts it.
    std::string k = key(text, static_cast<int>(std::lround(style.pixelSize)), style.bold) + '\x1f' + std::to_string(static_cast<int>(area.w)) +
                    'x' + std::to_string(static_cast<int>(area.h)) + (style.kind == TextKind::ButtonCaption ? "c" : "l");
    if (auto it = layouts_.find(k); it != layouts_.end()) {
        it->second.lastUsed = frame_;
        return it->second.layout;
    }
    // A map reference survives later insertions, so the caller may hold the layout until endFrame
    // erases entries.
    auto& cached = layouts_[k];
    cached = {layOutText(fonts_, text, style, area), frame_};
    return cached.layout;
}

int TextCache::fittedSize(std::string_view text, SDL_FRect area, const Style& style) {
    return layoutFor(text, style, area).pixelSize;
}

SDL_Texture* TextCache::line(std::string_view text, int pixelSize, bool bold, int& width, int& height) {
    if (text.empty()) return nullptr;
    std::string k = key(text, pixelSize, bold);
    auto it = lines_.find(k);
    if (it == lines_.end()) {
        LineTexture made;
        // SDL_ttf reads up to a null byte, which a string_view does not promise.
        std::string owned(text);
        if (SDL_Surface* surface = TTF_RenderUTF8_Blended(fonts_.font(pixelSize, bold), owned.c_str(), SDL_Color{255, 255, 255, 255})) {
            made.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            made.width = surface->w;
            made.height = surface->h;
            SDL_FreeSurface(surface);
        }
        it = lines_.emplace(std::move(k), made).first;
    }
    it->second.lastUsed = frame_;
    width = it->second.width;
    height = it->second.height;
    return it->second.texture;
}

void TextCache::draw(std::string_view text, SDL_FRect area, const Style& style) {
    if (text.empty() || area.w < 1 || area.h < 1) return;
    const TextLayout& layout = layoutFor(text, style, area);
    float total = static_cast<float>(layout.lineSkip * static_cast<int>(layout.lines.size()));
    float y = area.y + (area.h - total) / 2;
    for (const std::string& text_line : layout.lines) {
        int w = 0, h = 0;
        if (SDL_Texture* texture = line(text_line, layout.pixelSize, style.bold, w, h)) {
            float x = area.x + (area.w - static_cast<float>(w)) / 2;
            if (style.align == engine::Text::Align::Left) x = area.x;
            if (style.align == engine::Text::Align::Right) x = area.x + area.w - static_cast<float>(w);
            // One texture serves every colour of the same line, so the tint and alpha are set
            // again before each copy.
            SDL_SetTextureColorMod(texture, style.color.r, style.color.g, style.color.b);
            SDL_SetTextureAlphaMod(texture, style.color.a);
            SDL_FRect to{std::round(x), std::round(y), static_cast<float>(w), static_cast<float>(h)};
            SDL_RenderCopyF(renderer_, texture, nullptr, &to);
        }
        y += static_cast<float>(layout.lineSkip);
    }
}

void TextCache::forgetTextures() {
    // Layouts hold no textures and stay; line() renders each texture again when it is next asked
    // for.
    for (auto& [k, l] : lines_) SDL_DestroyTexture(l.texture);
    lines_.clear();
}

// Between frames no font or texture handed out is still held, so any of them may go.
void TextCache::endFrame() {
    keepMostRecent(lines_, kMostLines, [](LineTexture& l) { SDL_DestroyTexture(l.texture); });
    keepMostRecent(layouts_, kMostLayouts, [](CachedLayout&) {});
    fonts_.keepAtMost(kMostFonts);
    // The caps above hold after each frame; the sweep by age runs on every 60th only.
    if (++frame_ % kSweepEvery != 0) return;
    dropUnusedFor(lines_, frame_, kKeepFrames, [](LineTexture& l) { SDL_DestroyTexture(l.texture); });
    dropUnusedFor(layouts_, frame_, kKeepFrames, [](CachedLayout&) {});
}

}  // namespace dw::app
