// The `state` line of `dhqr-tool play`: one JSON object with the presented
// frame count, the running screens (outermost first) and the frame rate, and
// whatever the registered field sources add (the game's fields once a game
// runs). A source registers itself from its own file:
//
//   namespace {
//   std::string GameFields() { return InGame ? "\"game\":" + SimStateJson() : ""; }
//   PlayStateRegistrar reg(GameFields);
//   }
#pragma once

#include <string>

// `"name":value` pairs joined by commas, without braces; "" adds nothing.
using PlayStateFields = std::string (*)();

class PlayStateRegistrar {
 public:
  explicit PlayStateRegistrar(PlayStateFields fields);
};

// The line, without a line break.
std::string PlayStateJson(int framesPresented);
