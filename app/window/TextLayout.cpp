// The rules that fit a text into its box: one line, broken at words, shrunk, elided.
#include "window/TextLayout.h"

#include "window/LeastRecentlyUsed.h"

#include <algorithm>

namespace dw::app {

namespace {
constexpr std::string_view kEllipsis = "\u2026";
constexpr int kShortestBrokenCaption = 4;  ///< words: a caption of fewer keeps to one line

void requireFont(const std::filesystem::path& file) {
    if (!std::filesystem::exists(file))
        throw FontMissing("the font " + file.string() + " is missing: install the Debian package fonts-dejavu-core");
}

// Empty parts are kept: "a  b" gives "a", "" and "b", and an empty text gives one empty part, so
// the result always has an element.
std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t end = text.find(separator, start);
        // At the last part `end` is npos, and substr cuts the oversized length to what is left.
        parts.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

int wordsIn(std::string_view text) {
    int words = 0;
    // Runs of spaces yield empty parts, which are not words.
    for (const std::string& word : split(text, ' ')) words += word.empty() ? 0 : 1;
    return words;
}

TextLayout withLines(Fonts& fonts, int pixelSize, bool bold, std::vector<std::string> lines) {
    return {pixelSize, TTF_FontLineSkip(fonts.font(pixelSize, bold)), std::move(lines), false};
}

/// Broken at words so each line is within `width` where its words allow.
std::vector<std::string> wrapped(Fonts& fonts, std::string_view text, int pixelSize, bool bold, int width) {
    std::vector<std::string> lines;
    for (const std::string& paragraph : split(text, '\n')) {
        std::string current;
        for (const std::string& word : split(paragraph, ' ')) {
            std::string longer = current.empty() ? word : current + " " + word;
            // The first word of a line is taken whatever its width. A word wider than the box
            // therefore overflows on a line of its own, and fitsIn turns that size down.
            if (current.empty() || fonts.width(pixelSize, bold, longer) <= width) {
                current = std::move(longer);
            } else {
                lines.push_back(std::move(current));
                current = word;
            }
        }
        // Pushed even when empty, so a blank line in the text keeps its height.
        lines.push_back(std::move(current));
    }
    return lines;
}

/// The size below which text is not made smaller: the readable floor, or less in a box too low for it.
int floorSize(Fonts& fonts, bool bold, int height) {
    // Steps down from 9 while the letters stand taller than the box, and stops at 6 even if they
    // still do.
    int size = kSmallestPixelSize;
    while (size > kTiniestPixelSize && TTF_FontAscent(fonts.font(size, bold)) > height) --size;
    return size;
}

// Removes a whole UTF-8 character: first its trailing bytes (10xxxxxx), then the lead byte. A
// Cyrillic letter loses both its bytes, never half. Spaces bared by the cut go too, so the
// ellipsis follows a word directly.
void dropLastCharacter(std::string& text) {
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
    if (!text.empty()) text.pop_back();
    while (!text.empty() && text.back() == ' ') text.pop_back();
}

// Measures with the ellipsis already added, and ends with the ellipsis alone when not even one
// character fits beside it.
std::string shortened(Fonts& fonts, std::string line, int pixelSize, bool bold, int width) {
    while (!line.empty() && fonts.width(pixelSize, bold, line + std::string{kEllipsis}) > width) dropLastCharacter(line);
    return line + std::string{kEllipsis};
}

/// At the floor size: the lines that fit the height, the last one and any too wide cut with an ellipsis.
TextLayout elided(Fonts& fonts, std::vector<std::string> lines, int pixelSize, bool bold, int width, int height) {
    // Made without lines first, just to learn the line spacing at this size.
    TextLayout layout = withLines(fonts, pixelSize, bold, {});
    // A height of 50 with a spacing of 20 has room for 2 lines; a box lower than one line still
    // gets one.
    const size_t room = std::max<size_t>(1, static_cast<size_t>(height / std::max(1, layout.lineSkip)));
    if (lines.size() > room) {
        // Everything from the last visible line on is joined before the cut, so that line is
        // filled up to the box's width. With four lines and room for two, lines two to four become
        // one and are shortened.
        std::string rest = lines[room - 1];
        for (size_t i = room; i < lines.size(); ++i) rest += " " + lines[i];
        lines.resize(room);
        lines.back() = shortened(fonts, rest, pixelSize, bold, width);
    }
    for (std::string& line : lines)
        if (fonts.width(pixelSize, bold, line) > width) line = shortened(fonts, line, pixelSize, bold, width);
    layout.lines = std::move(lines);
    layout.elided = true;
    return layout;
}

// Tries each size from `from` down to `to`. A layout without lines means that none fitted, which
// layOutText tests for.
TextLayout oneLine(Fonts& fonts, std::string_view text, int from, int to, bool bold, int width, int height) {
    for (int size = from; size >= to; --size) {
        TextLayout layout = withLines(fonts, size, bold, {std::string{text}});
        if (fitsIn(fonts, layout, bold, width, height)) return layout;
    }
    return {};
}
}  // namespace

Fonts::Fonts() {
    // Checked before SDL_ttf starts: a constructor that throws runs no destructor, so nothing may
    // need undoing yet.
    requireFont(kRegularFont);
    requireFont(kBoldFont);
    // Remembers who started the library, so that only that instance shuts it down.
    if (!TTF_WasInit()) {
        if (TTF_Init() != 0) throw FontMissing(std::string("the text library failed to start: ") + TTF_GetError());
        startedTtf_ = true;
    }
}

Fonts::~Fonts() {
    // Fonts must be closed while SDL_ttf is still running.
    for (auto& [size, opened] : fonts_) TTF_CloseFont(opened.font);
    if (startedTtf_) TTF_Quit();
}

TTF_Font* Fonts::font(int pixelSize, bool bold) {
    // Clamped before the lookup, so all sizes below the limit share one open font.
    pixelSize = std::max(pixelSize, kTiniestPixelSize);
    auto found = fonts_.find({pixelSize, bold});
    if (found != fonts_.end()) {
        // A count of uses, not a time: the higher number is the more recent one when keepAtMost
        // picks what to close. The pointer handed out holds until then.
        found->second.lastUsed = ++uses_;
        return found->second.font;
    }
    const std::filesystem::path& file = bold ? kBoldFont : kRegularFont;
    TTF_Font* opened = TTF_OpenFont(file.c_str(), pixelSize);
    if (!opened) throw FontMissing("the font " + file.string() + " cannot be read: " + TTF_GetError());
    fonts_.emplace(std::make_pair(pixelSize, bold), OpenFont{opened, ++uses_});
    return opened;
}

void Fonts::keepAtMost(std::size_t most) {
    keepMostRecent(fonts_, most, [](OpenFont& f) { TTF_CloseFont(f.font); });
}

int Fonts::width(int pixelSize, bool bold, const std::string& line) {
    int w = 0, h = 0;
    if (line.empty() || TTF_SizeUTF8(font(pixelSize, bold), line.c_str(), &w, &h) != 0) return 0;
    return w;
}

int TextLayout::height(Fonts& fonts, bool bold) const {
    if (lines.size() == 1) return TTF_FontAscent(fonts.font(pixelSize, bold));
    return lineSkip * static_cast<int>(lines.size());
}

bool fitsIn(Fonts& fonts, const TextLayout& layout, bool bold, int width, int height) {
    if (layout.height(fonts, bold) > height) return false;
    return std::all_of(layout.lines.begin(), layout.lines.end(),
                       [&](const std::string& line) { return fonts.width(layout.pixelSize, bold, line) <= width; });
}

TextLayout layOutText(Fonts& fonts, std::string_view text, TextKind kind, int pixelSize, bool bold, int width, int height) {
    // The floor depends on the box's height alone. Raising the wished size to it keeps the loops
    // below running downwards.
    const int smallest = floorSize(fonts, bold, height);
    pixelSize = std::max(pixelSize, smallest);
    const bool singleLine = text.find('\n') == std::string_view::npos;
    if (kind == TextKind::ButtonCaption && singleLine && wordsIn(text) < kShortestBrokenCaption) {
        TextLayout layout = oneLine(fonts, text, pixelSize, smallest, bold, width, height);
        // A short caption is never wrapped: when no size holds it on one line, it is cut at the
        // smallest.
        return layout.lines.empty() ? elided(fonts, {std::string{text}}, smallest, bold, width, height) : layout;
    }
    // A short label reads better a little smaller on one line than broken over two.
    if (singleLine) {
        // A label of size 28 tries 28 down to 21 on one line before it is wrapped at full size.
        TextLayout layout = oneLine(fonts, text, pixelSize, std::max(smallest, pixelSize * 3 / 4), bold, width, height);
        if (!layout.lines.empty()) return layout;
    }
    // Shrinks by about a tenth, at least one pixel: 28, 25, 22, 19, 17, 15, 13, 11. The smallest
    // size, 9 here, ends the loop and is tried after it, since its lines are also what gets
    // elided.
    for (int size = pixelSize; size > smallest; size = std::max(smallest, std::min(size - 1, size * 9 / 10))) {
        TextLayout layout = withLines(fonts, size, bold, wrapped(fonts, text, size, bold, width));
        if (fitsIn(fonts, layout, bold, width, height)) return layout;
    }
    TextLayout layout = withLines(fonts, smallest, bold, wrapped(fonts, text, smallest, bold, width));
    if (fitsIn(fonts, layout, bold, width, height)) return layout;
    return elided(fonts, std::move(layout.lines), smallest, bold, width, height);
}

}  // namespace dw::app
