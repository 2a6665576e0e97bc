#include "platform/store/SaveSession.h"

#include <algorithm>

namespace dw::store {

SaveSession::SaveSession(std::shared_ptr<SaveBackend> backend, std::shared_ptr<SealedPrefs> sealed,
                         std::shared_ptr<TextPrefs> texts, std::unique_ptr<WriteCounterFile> counter, int framesPerCommit)
    : backend_(std::move(backend)),
      sealed_(std::move(sealed)),
      texts_(std::move(texts)),
      counter_(std::move(counter)),
      framesPerCommit_(std::max(framesPerCommit, 1)) {}

// The game ends: its whole log goes into the save file, and the records say so, so that a
// save older than this one is told for an earlier copy.
SaveSession::~SaveSession() {
    commit();
    if (counter_ && backend_->checkpoint()) counter_->record(sealed_->lastWrite(), sealed_->lastWrite());
}

void SaveSession::frameEnded() {
    if (++framesSinceCommit_ >= framesPerCommit_) commit();
}

void SaveSession::commit() {
    framesSinceCommit_ = 0;
    SaveBatch batch;
    sealed_->collect(batch);
    texts_->collect(batch);
    if (batch.empty()) return;
    const bool written = backend_->write(batch);
    sealed_->settle(written);
    texts_->settle(written);
    if (!written || !counter_) return;
    const std::uint64_t last = sealed_->lastWrite();
    if (backend_->takeCheckpointed()) counter_->record(last, last);
    else if (last > counter_->recorded()) counter_->record(last);
}

}  // namespace dw::store
