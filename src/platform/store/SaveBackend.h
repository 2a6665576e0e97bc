#pragma once
// Where the two stores keep their rows: the save file on disk, or memory. Reads see what
// was last written; writes come in batches, one batch per frame, each written whole or
// not at all. A backend never throws: what it cannot do it reports.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dw::store {

/// One sealed value as it lies in the save: its declared type and the sealed bytes. The
/// type is stored as text ("int", "bool") so the save stays readable with sqlite3.
struct SealedRecord {
    std::string kind;
    std::vector<unsigned char> blob;
};

/// A plain text's sealed twin lies among the sealed values under "text:<key>", a name no
/// number of the game takes.
inline constexpr std::string_view textTwinPrefix = "text:";
inline std::string textTwinOf(std::string_view key) { return std::string(textTwinPrefix) + std::string(key); }

/// The changes of one frame. A row without a value is deleted.
struct SaveBatch {
    std::vector<std::pair<std::string, std::optional<SealedRecord>>> sealed;
    std::vector<std::pair<std::string, std::optional<std::string>>> texts;
    std::optional<std::vector<unsigned char>> manifest;  ///< the sealed manifest, when it changed

    bool empty() const { return sealed.empty() && texts.empty() && !manifest; }
    /// The values changed: a text and its sealed twin are one change.
    std::size_t changes() const {
        const auto twins = std::count_if(sealed.begin(), sealed.end(),
                                         [](const auto& row) { return row.first.starts_with(textTwinPrefix); });
        return sealed.size() - static_cast<std::size_t>(twins) + texts.size();
    }
};

class SaveBackend {
public:
    virtual ~SaveBackend() = default;

    virtual std::optional<SealedRecord> loadSealed(std::string_view key) = 0;
    virtual std::optional<std::string> loadText(std::string_view key) = 0;
    /// The sealed manifest; nullopt for a save that has none yet (a new memory save).
    virtual std::optional<std::vector<unsigned char>> loadManifest() = 0;

    /// Writes the whole batch in one transaction. False when the save refused it: then
    /// none of it was written, and the caller keeps it to try again.
    virtual bool write(const SaveBatch& batch) = 0;

    /// Moves every write so far out of the log into the save file itself; true when all of
    /// it is there (a backend without a log has nothing to move).
    virtual bool checkpoint() { return true; }
    /// True, once, after a write whose log grew past its bound and was moved into the save
    /// file whole.
    virtual bool takeCheckpointed() { return false; }
};

}  // namespace dw::store
