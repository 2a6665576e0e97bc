#include "platform/store/SaveSession.h"

namespace dw::store {

SaveSession::SaveSession(std::shared_ptr<SaveBackend> backend, std::shared_ptr<SealedPrefs> sealed,
                         std::shared_ptr<TextPrefs> texts, std::unique_ptr<WriteCounterFile> counter)
    : backend_(std::move(backend)), sealed_(std::move(sealed)), texts_(std::move(texts)), counter_(std::move(counter)) {}

SaveSession::~SaveSession() { commit(); }

void SaveSession::commit() {
    SaveBatch batch;
    sealed_->collect(batch);
    texts_->collect(batch);
    if (batch.empty()) return;
    const bool written = backend_->write(batch);
    sealed_->settle(written);
    texts_->settle(written);
    if (written && counter_ && sealed_->lastWrite() > counter_->recorded()) counter_->record(sealed_->lastWrite());
}

}  // namespace dw::store
