#include "window/TextCache.h"

#include <algorithm>
#include <cmath>

#include "window/LeastRecentlyUsed.h"

namespace dw::app {

namespace {
constexpr int kSmallestPixelSize = 9;
constexpr std::uint64_t kKeepFrames = 120;  ///< a texture unused this long is let go
constexpr std::uint64_t kSweepEvery = 60;

void requireFont(const std::filesystem::path& file) {
    if (!std::filesystem::exists(file))
        throw FontMissing("the font " + file.string() + " is missing: install the Debian package fonts-dejavu-core");
}

std::string key(std::string_view text, int pixelSize, bool bold) {
    return std::string(text) + '\x1f' + std::to_string(pixelSize) + (bold ? "b" : "r");
}

std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t end = text.find(separator, start);
        parts.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

template <class Map>
void sweep(Map& map, std::uint64_t now, auto release) {
    for (auto it = map.begin(); it != map.end();) {
        if (now - it->second.lastUsed > kKeepFrames) {
            release(it->second);
            it = map.erase(it);
        } else {
            ++it;
        }
    }
}
}  // namespace

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
    requireFont(kRegularFont);
    requireFont(kBoldFont);
    if (!TTF_WasInit()) {
        if (TTF_Init() != 0) throw FontMissing(std::string("the text library failed to start: ") + TTF_GetError());
        startedTtf_ = true;
    }
}

TextCache::~TextCache() {
    for (auto& [k, line] : lines_) SDL_DestroyTexture(line.texture);
    for (auto& [k, f] : fonts_) TTF_CloseFont(f.font);
    if (startedTtf_) TTF_Quit();
}

TTF_Font* TextCache::font(int pixelSize, bool bold) {
    pixelSize = std::max(pixelSize, kSmallestPixelSize);
    auto found = fonts_.find({pixelSize, bold});
    if (found != fonts_.end()) {
        found->second.lastUsed = frame_;
        return found->second.font;
    }
    const std::filesystem::path& file = bold ? kBoldFont : kRegularFont;
    TTF_Font* opened = TTF_OpenFont(file.c_str(), pixelSize);
    if (!opened) throw FontMissing("the font " + file.string() + " cannot be read: " + TTF_GetError());
    fonts_.emplace(std::make_pair(pixelSize, bold), OpenFont{opened, frame_});
    return opened;
}

int TextCache::lineWidth(TTF_Font* f, const std::string& text) {
    int w = 0, h = 0;
    if (text.empty() || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

TextCache::Layout TextCache::layOut(std::string_view text, int pixelSize, bool bold, int width) {
    TTF_Font* f = font(pixelSize, bold);
    Layout layout;
    layout.pixelSize = pixelSize;
    layout.lineSkip = TTF_FontLineSkip(f);
    for (const std::string& paragraph : split(text, '\n')) {
        std::string current;
        for (const std::string& word : split(paragraph, ' ')) {
            std::string longer = current.empty() ? word : current + " " + word;
            if (current.empty() || lineWidth(f, longer) <= width) {
                current = std::move(longer);
            } else {
                layout.lines.push_back(std::move(current));
                current = word;
            }
        }
        layout.lines.push_back(std::move(current));
    }
    return layout;
}

// A short label reads better a little smaller on one line than broken over two.
TextCache::Layout TextCache::oneLineFitting(std::string_view text, int pixelSize, bool bold, int width, int height) {
    if (text.find('\n') != std::string_view::npos) return {};
    std::string owned(text);
    int smallest = std::max(kSmallestPixelSize, pixelSize * 3 / 4);
    for (int size = pixelSize; size >= smallest; --size) {
        TTF_Font* f = font(size, bold);
        if (lineWidth(f, owned) > width || TTF_FontAscent(f) > height) continue;
        Layout layout;
        layout.pixelSize = size;
        layout.lineSkip = TTF_FontLineSkip(f);
        layout.lines.push_back(std::move(owned));
        return layout;
    }
    return {};
}

const TextCache::Layout& TextCache::layoutFor(std::string_view text, int pixelSize, bool bold, int width, int height) {
    std::string k = key(text, pixelSize, bold) + '\x1f' + std::to_string(width) + 'x' + std::to_string(height);
    if (auto it = layouts_.find(k); it != layouts_.end()) {
        it->second.lastUsed = frame_;
        return it->second.layout;
    }
    Layout layout = oneLineFitting(text, pixelSize, bold, width, height);
    for (int size = pixelSize; layout.lines.empty();) {
        layout = layOut(text, size, bold, width);
        TTF_Font* f = font(size, bold);
        bool narrow = std::all_of(layout.lines.begin(), layout.lines.end(),
                                  [&](const std::string& l) { return lineWidth(f, l) <= width; });
        int tall = layout.lines.size() == 1 ? TTF_FontAscent(f) : layout.lineSkip * static_cast<int>(layout.lines.size());
        if ((narrow && tall <= height) || size <= kSmallestPixelSize) break;
        size = std::min(size - 1, static_cast<int>(static_cast<float>(size) * 0.9f));
        layout = {};
    }
    auto& cached = layouts_[k];
    cached = {std::move(layout), frame_};
    return cached.layout;
}

SDL_Texture* TextCache::line(std::string_view text, int pixelSize, bool bold, int& width, int& height) {
    if (text.empty()) return nullptr;
    std::string k = key(text, pixelSize, bold);
    auto it = lines_.find(k);
    if (it == lines_.end()) {
        LineTexture made;
        std::string owned(text);
        if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font(pixelSize, bold), owned.c_str(), SDL_Color{255, 255, 255, 255})) {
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
    int requested = std::max(kSmallestPixelSize, static_cast<int>(std::lround(style.pixelSize)));
    const Layout& layout = layoutFor(text, requested, style.bold, static_cast<int>(area.w), static_cast<int>(area.h));
    float total = static_cast<float>(layout.lineSkip * static_cast<int>(layout.lines.size()));
    float y = area.y + (area.h - total) / 2;
    for (const std::string& text_line : layout.lines) {
        int w = 0, h = 0;
        if (SDL_Texture* texture = line(text_line, layout.pixelSize, style.bold, w, h)) {
            float x = area.x + (area.w - static_cast<float>(w)) / 2;
            if (style.align == engine::Text::Align::Left) x = area.x;
            if (style.align == engine::Text::Align::Right) x = area.x + area.w - static_cast<float>(w);
            SDL_SetTextureColorMod(texture, style.color.r, style.color.g, style.color.b);
            SDL_SetTextureAlphaMod(texture, style.color.a);
            SDL_FRect to{std::round(x), std::round(y), static_cast<float>(w), static_cast<float>(h)};
            SDL_RenderCopyF(renderer_, texture, nullptr, &to);
        }
        y += static_cast<float>(layout.lineSkip);
    }
}

void TextCache::forgetTextures() {
    for (auto& [k, l] : lines_) SDL_DestroyTexture(l.texture);
    lines_.clear();
}

// Between frames no font or texture handed out is still held, so any of them may go.
void TextCache::endFrame() {
    keepMostRecent(lines_, kMostLines, [](LineTexture& l) { SDL_DestroyTexture(l.texture); });
    keepMostRecent(layouts_, kMostLayouts, [](CachedLayout&) {});
    keepMostRecent(fonts_, kMostFonts, [](OpenFont& f) { TTF_CloseFont(f.font); });
    if (++frame_ % kSweepEvery != 0) return;
    sweep(lines_, frame_, [](LineTexture& l) { SDL_DestroyTexture(l.texture); });
    sweep(layouts_, frame_, [](CachedLayout&) {});
}

}  // namespace dw::app
