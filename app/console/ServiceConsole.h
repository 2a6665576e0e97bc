#pragma once
// Console controls of the desktop platform services:
//   ads ready|none      a rewarded video is ready from now on (initialising the service), or never
//   ads complete|close  the video playing ends, watched to the end or closed early
//   ads state           prints the service's state
namespace dw::app {

class Console;

void addServiceCommands(Console& console);

}  // namespace dw::app
