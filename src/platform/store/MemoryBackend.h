#pragma once
// Rows held in memory only: for tests, the console, and for a run whose save folder
// cannot be written. Nothing outlives the object.
#include "platform/store/SaveBackend.h"

#include <map>

namespace dw::store {

class MemoryBackend final : public SaveBackend {
public:
    std::optional<SealedRecord> loadSealed(std::string_view key) override;
    std::optional<std::string> loadText(std::string_view key) override;
    std::optional<std::vector<unsigned char>> loadManifest() override { return manifest_; }
    bool write(const SaveBatch& batch) override;

private:
    std::map<std::string, SealedRecord, std::less<>> sealed_;
    std::map<std::string, std::string, std::less<>> texts_;
    std::optional<std::vector<unsigned char>> manifest_;
};

}  // namespace dw::store
