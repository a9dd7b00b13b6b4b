/*
 * Checks ParsePlayScript, which turns script text into PlayAction records holding the verb, the
 * source line and fields that depend on the verb (count, text, x and y, right, keys, value,
 * padChange). It also checks ParseKeyName, which turns a name such as "Ctrl+S" into key codes.
 * Comment lines and blank lines give no action but still count toward line numbers. Every error
 * case expects -1, an error naming its line, and an empty action list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/game_pad.h"
#include "platform/kit_keys.h"
#include "tools/dhqr/play_script.h"

// The script mixes in a CRLF ending, a trailing comment and a lowercase modifier, so each of them
// must parse.
TEST(PlayScriptTest, ReadsEveryAction) {
  const char* script =
      "# a comment line\n"
      "frames 3   # and a trailing comment\n"
      "wait message\n"
      "wait choice 20\n"
      "move -5 600\n"
      "click 10 20\r\n"
      "click 10 20 right\n"
      "down 1 2 right\n"
      "up\n"
      "up right\n"
      "press ctrl+s\n"
      "hold Shift\n"
      "release F12\n"
      "wheel -2\n"
      "type ドラゴン #7\n"
      "answer yes\n"
      "shot title-1.a\n"
      "state\n"
      "close\n"
      "until tutorialStep 4 3000\n";
  std::vector<PlayAction> actions;
  std::string error;
  ASSERT_EQ(ParsePlayScript(script, actions, error), 0) << error;
  ASSERT_EQ(actions.size(), 19u);
  EXPECT_EQ(actions[0].verb, PlayVerb::kFrames);
  EXPECT_EQ(actions[0].count, 3);
  EXPECT_EQ(actions[0].line, 2);
  EXPECT_EQ(actions[1].text, "message");
  // A wait without N takes kDefaultWaitFrames.
  EXPECT_EQ(actions[1].count, kDefaultWaitFrames);
  EXPECT_EQ(actions[2].count, 20);
  EXPECT_EQ(actions[3].x, -5);
  EXPECT_EQ(actions[3].y, 600);
  EXPECT_FALSE(actions[4].right);
  EXPECT_TRUE(actions[5].right);
  EXPECT_TRUE(actions[6].right);
  EXPECT_FALSE(actions[7].right);
  EXPECT_TRUE(actions[8].right);
  EXPECT_EQ(actions[9].keys, (std::vector<int>{KitKeyLeftCtrl, KitKeyS}));
  EXPECT_EQ(actions[10].keys, (std::vector<int>{KitKeyLeftShift}));
  EXPECT_EQ(actions[11].keys, (std::vector<int>{KitKeyF12}));
  // For wheel, count holds the notches with their sign.
  EXPECT_EQ(actions[12].count, -2);
  EXPECT_EQ(actions[13].text, "ドラゴン");  // "#7" after a space is a comment
  // "answer yes" is stored as count 1.
  EXPECT_EQ(actions[14].count, 1);
  // Shot names may contain '-' and '.', though a leading '.' is rejected.
  EXPECT_EQ(actions[15].text, "title-1.a");
  EXPECT_EQ(actions[17].verb, PlayVerb::kClose);
  EXPECT_EQ(actions[17].line, 19);
  EXPECT_EQ(actions[18].verb, PlayVerb::kUntil);
  EXPECT_EQ(actions[18].text, "tutorialStep");
  EXPECT_EQ(actions[18].value, 4);
  EXPECT_EQ(actions[18].count, 3000);
}

// The instant and game controller actions.
TEST(PlayScriptTest, ReadsTapsAndTheController) {
  // A tap at a point leaves keys empty, while a tap with a key name fills keys. A pad line without
  // a change word is a press, and pad button names match in any case ("lb", "a").
  std::vector<PlayAction> actions;
  std::string error;
  ASSERT_EQ(ParsePlayScript("tap 5 6 right\ntap Ctrl+S\nfinger 7 8\npad lb\npad A down\npad a up\nstick right -50 100\n",
                            actions, error),
            0)
      << error;
  ASSERT_EQ(actions.size(), 7u);
  EXPECT_TRUE(actions[0].right && actions[0].keys.empty() && actions[0].x == 5 && actions[0].y == 6);
  EXPECT_EQ(actions[1].keys, (std::vector<int>{KitKeyLeftCtrl, KitKeyS}));
  EXPECT_EQ(actions[2].verb, PlayVerb::kFinger);
  EXPECT_EQ(actions[3].value, static_cast<int>(PadButton::kLeftShoulder));
  EXPECT_EQ(actions[3].padChange, PlayAction::kPadPress);
  EXPECT_EQ(actions[4].padChange, PlayAction::kPadDown);
  EXPECT_EQ(actions[5].padChange, PlayAction::kPadUp);
  // For stick, right selects the right stick, just as it selects the right button for clicks and
  // taps.
  EXPECT_TRUE(actions[6].right && actions[6].x == -50 && actions[6].y == 100);
}

// Names match in any case, modifiers come first and are joined with '+', F0, F13 and F01 are
// rejected, and a name that is rejected yields an empty list, the empty name included.
TEST(PlayScriptTest, KeyNames) {
  struct Case {
    const char* name;
    std::vector<int> keys;
  } cases[] = {
      {"Enter", {KitKeyEnter}},   {"escape", {KitKeyEscape}},     {"F1", {KitKeyF1}},
      {"f10", {KitKeyF10}},       {"q", {KitKeyQ}},               {"0", {KitKey0}},
      {"Up", {KitKeyUp}},         {"Ctrl+Shift+Z", {KitKeyLeftCtrl, KitKeyLeftShift, KitKeyZ}},
      {"F0", {}},                 {"F13", {}},                    {"F01", {}},
      {"S+Ctrl", {}},             {"Ctrl+", {}},                  {"+S", {}},
      {"", {}},                   {"AB", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseKeyName(c.name), c.keys) << c.name;
}

// Action verbs match case-sensitively ("Frames" is unknown), unlike key names. Ranges reject
// 100000001 frames, a coordinate of 99999 and a stick tilt of 101.
TEST(PlayScriptTest, ErrorsNameTheirLine) {
  struct Case {
    const char* script;
    const char* error;
  } cases[] = {
      {"frames 1\n\nclik 1 2\n", "line 3: unknown action 'clik'"},
      {"frames\n", "line 1: usage: frames N"},
      {"frames -1\n", "line 1: frames: N is a frame count"},
      {"frames 1x\n", "line 1: frames: N is a frame count"},
      {"frames 100000001\n", "line 1: frames: N is a frame count"},
      {"wait\n", "line 1: usage: wait SCREEN [N]"},
      {"wait title 0\n", "line 1: wait: N is a frame count"},
      {"click 10\n", "line 1: usage: click X Y [right]"},
      {"click 10 20 left\n", "line 1: click: the button is 'right'"},
      {"move 10 99999\n", "line 1: move: X and Y are whole numbers"},
      {"up left\n", "line 1: up: the button"},
      {"press Hyper\n", "line 1: press: unknown key 'Hyper'"},
      {"hold\n", "line 1: usage: hold KEY"},
      {"wheel 1.5\n", "line 1: wheel: N is a notch count"},
      {"answer maybe\n", "line 1: answer: the answer is yes or no"},
      {"shot ../x\n", "line 1: shot: NAME is letters"},
      {"shot .hidden\n", "line 1: shot: NAME is letters"},
      {"state now\n", "line 1: usage: state"},
      {"type \xff\xfe\n", "line 1: type: the text has a character"},
      {"Frames 1\n", "line 1: unknown action 'Frames'"},
      {"until renown\n", "line 1: usage: until FIELD VALUE [N]"},
      {"until re-nown 3\n", "line 1: until: FIELD is"},
      {"until renown 1e3\n", "line 1: until: VALUE is"},
      {"until renown 3 0\n", "line 1: until: N is a frame count"},
      {"tap Hyper\n", "line 1: tap: unknown key 'Hyper'"},
      {"tap 1 2 middle\n", "line 1: tap: the button is 'right'"},
      {"finger 1\n", "line 1: usage: finger X Y"},
      {"pad Z\n", "line 1: pad: BUTTON is"},
      {"pad A held\n", "line 1: pad: the change is"},
      {"stick middle 0 0\n", "line 1: stick: the stick is"},
      {"stick left 101 0\n", "line 1: stick: X and Y are the tilt"},
  };
  for (const Case& c : cases) {
    std::vector<PlayAction> actions;
    std::string error;
    EXPECT_EQ(ParsePlayScript(c.script, actions, error), -1) << c.script;
    // Each message is matched as a prefix, so the parser's text may go on past the quoted part.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.script << " gave: " << error;
    // The list stays empty even when earlier lines parsed, as in the first case.
    EXPECT_TRUE(actions.empty());
  }
}
