#pragma once
// Where the two stores keep their rows: the save file on disk, or memory. A backend
// never fails a call: what it cannot do it reports and, for writes, keeps until it can.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dw::store {

/// One sealed value as it lies in the save: its declared type and the sealed bytes. The
/// type is stored as text ("int", "bool") so the save stays readable with sqlite3.
struct SealedRecord {
    std::string kind;
    std::vector<unsigned char> blob;
};

class SaveBackend {
public:
    virtual ~SaveBackend() = default;

    virtual std::optional<SealedRecord> loadSealed(std::string_view key) = 0;
    virtual void storeSealed(std::string_view key, const SealedRecord& record) = 0;
    virtual void eraseSealed(std::string_view key) = 0;

    virtual std::optional<std::string> loadText(std::string_view key) = 0;
    virtual void storeText(std::string_view key, std::string_view value) = 0;
    virtual void eraseText(std::string_view key) = 0;
};

}  // namespace dw::store
