#pragma once
// How the window fits a text into its box, with the real font metrics (SDL_ttf measures
// without a window): the rules by kind of label, shared by the drawing and by the tests
// that hold every label of the game to its box.
//   - A label (a Text widget) keeps to one line a little smaller where it can, then breaks
//     at words, then shrinks further.
//   - A button's caption of up to three words never breaks ("Claim x3" is one thing to
//     read): it shrinks; a longer caption breaks and shrinks as a label does.
// Either kind, still too big at the smallest size, loses its last words to an ellipsis, so
// no text ever draws past its box.
#include <SDL_ttf.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dw::app {

inline const std::filesystem::path kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const std::filesystem::path kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

/// The DejaVu fonts are not installed; the message names the file and the Debian package.
struct FontMissing : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// The DejaVu fonts, opened once per pixel size (Latin and Cyrillic). Starts SDL_ttf when
/// nobody has; throws FontMissing when a font file cannot be opened.
class Fonts {
public:
    Fonts();
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    TTF_Font* font(int pixelSize, bool bold);
    int width(int pixelSize, bool bold, const std::string& line);
    std::size_t size() const { return fonts_.size(); }
    /// Closes the least recently used fonts beyond `most` (they open again when asked for).
    void keepAtMost(std::size_t most);

private:
    struct OpenFont {
        TTF_Font* font = nullptr;
        std::uint64_t lastUsed = 0;
    };
    bool startedTtf_ = false;
    std::uint64_t uses_ = 0;
    std::map<std::pair<int, bool>, OpenFont> fonts_;
};

enum class TextKind {
    Label,
    ButtonCaption
};

struct TextLayout {
    int pixelSize = 0;
    int lineSkip = 0;
    std::vector<std::string> lines;
    bool elided = false;  ///< words were cut off: even the smallest size was too big
    /// The height the lines take: a single line its letters' height above the baseline
    /// (room for descenders is left to the box's margin), several their line spacing.
    int height(Fonts& fonts, bool bold) const;
};

/// Readable text goes no smaller, unless the box is too low even for that.
inline constexpr int kSmallestPixelSize = 9;
inline constexpr int kTiniestPixelSize = 6;

/// `text` laid out in a box of `width` × `height` pixels, starting at `pixelSize`.
TextLayout layOutText(Fonts& fonts, std::string_view text, TextKind kind, int pixelSize, bool bold, int width, int height);

/// True when every line of `layout` is within `width` and the lines within `height`.
bool fitsIn(Fonts& fonts, const TextLayout& layout, bool bold, int width, int height);

}  // namespace dw::app
