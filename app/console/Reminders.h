#pragma once
// `dicewall --reminders`: the reminders waiting in the save, one a line, soonest first.
#include <iosfwd>

#include "Settings.h"

namespace dw::app {

/// Prints the schedule kept in the save of `settings`; returns the exit code.
int listReminders(const Settings& settings, std::ostream& out);

}  // namespace dw::app
