#pragma once
// The console's controls of the game's own time server (`server time`, `advance`, `run`,
// `fail`, `garbage`, `down`, `slow`, `ok`, `status`), so a script decides what the server
// answers and when.
namespace dw::app {

class Console;

void addServerCommands(Console& console);

}  // namespace dw::app
