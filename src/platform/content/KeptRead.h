#pragma once
// What the game made of an asset file, kept per thread while the file stays as it was: the
// main scene is built again after every chest and fight, and its assets seldom change.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>
#include <type_traits>
#include <utility>

namespace dw::content {

/// What `read(file)` gives, read again only when the file's time or size changed since this
/// thread last read it at this place (each place passes a lambda of its own: what was read
/// is kept by the lambda's type). A file whose time or size cannot be known is read every
/// time. Good until the next call from the same place.
template <class Read>
const std::invoke_result_t<Read&, const std::filesystem::path&>& keptRead(const std::filesystem::path& file, Read read) {
    static_assert(std::is_class_v<Read>, "a lambda, whose type no other place shares");
    using Made = std::invoke_result_t<Read&, const std::filesystem::path&>;
    struct Kept {
        std::filesystem::path file;
        std::filesystem::file_time_type written;
        std::uintmax_t size = 0;
        bool known = false;  ///< false: read whatever the file's time and size
        Made made;
    };
    thread_local std::optional<Kept> last;
    std::error_code error;
    auto written = std::filesystem::last_write_time(file, error);
    auto size = error ? 0 : std::filesystem::file_size(file, error);
    const bool known = !error;
    if (!known || !last || !last->known || last->file != file || last->written != written || last->size != size)
        last.emplace(Kept{file, written, size, known, read(file)});
    return last->made;
}

}  // namespace dw::content
