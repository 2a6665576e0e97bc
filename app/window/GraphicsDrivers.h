#pragma once
// Keeping the GPU drivers SDL loads, so sanitizer builds can tell their tables from leaks.

namespace dw::app {

/// Mesa's GL driver keeps a one-time table from its first context for as long as it is
/// loaded, and SDL unloads the driver when it closes the display: at exit LeakSanitizer then
/// finds the table unreachable in a module it cannot name, so no suppression by library
/// name could pass over it. Sanitizer builds keep the drivers loaded to the end, where the
/// table stays reachable; other builds let SDL unload them. Call it once a renderer is made.
void keepGraphicsDriversLoaded();

}  // namespace dw::app
