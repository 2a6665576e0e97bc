// The window module's one export: what app/WindowFrontEnd.h calls through.
#include "WindowFrontEnd.h"
#include "window/ReminderIcons.h"
#include "window/Window.h"

extern "C" __attribute__((visibility("default"))) const dw::app::WindowEntry* dicewall_window_entry() {
    static const dw::app::WindowEntry entry{&dw::app::runWindowed, &dw::app::cacheReminderIcons};
    return &entry;
}
