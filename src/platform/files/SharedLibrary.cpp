/*
 * Wraps dlopen and dlsym; when the library did not open, every symbol lookup gives null.
 */
#include "platform/files/SharedLibrary.h"

#include <dlfcn.h>

namespace dw::files {

SharedLibrary::SharedLibrary(const char* soname) : handle_(dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {}

void* SharedLibrary::symbol(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

}  // namespace dw::files
