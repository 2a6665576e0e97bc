#pragma once
// The console's view of the system browser: which address the last request named, and
// what the stand-in browser of a headless run answers.
//
//   print browser:last       the address of the last request ("none" before any)
//   print browser:requests   how many requests were made
//   browser missing          from now on no browser can be found (the player gets a notice)
//   browser present          pages open again
namespace dw::app {

class Console;

void addBrowserControls(Console& console);

}  // namespace dw::app
