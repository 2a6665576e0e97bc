/*
 * Counts frames and, at the chosen interval, gathers the changes of both stores into one batch,
 * hands it to the backend and tells both stores the outcome.
 */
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

SaveSession::~SaveSession() { commit(); }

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
    // Recorded after the save itself has taken the batch, and only when the number has grown past
    // what the counter file holds.
    if (written && counter_ && sealed_->lastWrite() > counter_->recorded()) counter_->record(sealed_->lastWrite());
}

}  // namespace dw::store
