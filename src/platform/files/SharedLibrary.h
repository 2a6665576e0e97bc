#pragma once
// A system library opened on first use rather than linked, and the calls bound from it by
// name: a run that never needs the library never loads it, nor what it pulls in. The
// library stays loaded for the rest of the process.
#include <type_traits>

namespace dw::files {

class SharedLibrary {
public:
    /// Opens `soname` (dlopen, resolved now, its names kept local).
    explicit SharedLibrary(const char* soname);

    /// Looks `name` up into `call`, a function pointer of the call's own type.
    template <class Call>
    void bind(Call& call, const char* name) {
        static_assert(std::is_pointer_v<Call>);
        call = reinterpret_cast<Call>(symbol(name));
        complete_ = complete_ && call != nullptr;
    }
    /// True when the library opened and every call bound was found.
    bool complete() const { return handle_ != nullptr && complete_; }

private:
    void* symbol(const char* name) const;

    void* handle_ = nullptr;
    bool complete_ = true;
};

}  // namespace dw::files
