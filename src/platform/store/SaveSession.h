#pragma once
// The two stores over one backend, committed together: every change of a frame (or of a
// group of frames) goes to the save in one transaction, and a last commit runs when the
// session ends.
#include "platform/store/GuardedPrefs.h"
#include "platform/store/SealedPrefs.h"
#include "platform/store/TextPrefs.h"
#include "platform/store/WriteCounterFile.h"

#include <memory>

namespace dw::store {

class SaveSession final : public SaveFrame {
public:
    SaveSession(std::shared_ptr<SaveBackend> backend, std::shared_ptr<SealedPrefs> sealed,
                std::shared_ptr<TextPrefs> texts, std::unique_ptr<WriteCounterFile> counter, int framesPerCommit = 1);
    ~SaveSession() override;
    SaveSession(const SaveSession&) = delete;
    SaveSession& operator=(const SaveSession&) = delete;

    void commit() override;
    void frameEnded() override;

private:
    std::shared_ptr<SaveBackend> backend_;
    std::shared_ptr<SealedPrefs> sealed_;
    std::shared_ptr<TextPrefs> texts_;
    std::unique_ptr<WriteCounterFile> counter_;
    int framesPerCommit_;
    int framesSinceCommit_ = 0;
};

}  // namespace dw::store
