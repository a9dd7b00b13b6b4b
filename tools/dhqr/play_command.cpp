// dhqr-tool play: the real game program on the headless backend with the
// built archives, driven by a script or by the monkey.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "dungeon/save_game.h"
#include "game/startup.h"
#include "online/server_setting.h"
#include "platform/headless_kit.h"
#include "platform/program_folders.h"
#include "resources/options.h"
#include "tools/dhqr/command.h"
#include "tools/dhqr/play_monkey.h"
#include "tools/dhqr/play_runner.h"
#include "tools/dhqr/play_script.h"

namespace fs = std::filesystem;

namespace {
// Accepts only a whole non-negative decimal up to max: "", "-1", "12x" and, for --seed,
// "4294967296" are refused. An overflow clamps to LLONG_MAX, which exceeds every max passed here.
bool ParseNumber(const char* text, long long max, long long* value) {
  char* end = nullptr;
  const long long v = std::strtoll(text, &end, 10);
  if (!*text || *end || v < 0 || v > max) return false;
  *value = v;
  return true;
}

// The player-files folder for the run (options, saves, screenshot): the one
// named, or a fresh temporary one removed afterwards.
class PlayerFolder {
 public:
  // A named folder is created along with any missing parents, and an existing one is used as it
  // is. Without a name, mkdtemp makes a new unique folder, which is marked for removal. In either
  // case the path must end up being a directory.
  int Prepare(const char* named, std::string& error) {
    std::error_code ec;
    if (named) {
      path_ = named;
      // Errors from creation are ignored; the is_directory check below decides.
      fs::create_directories(path_, ec);
    } else {
      // mkdtemp replaces the six X's in place, hence the mutable string; if temp_directory_path
      // fails, it returns an empty path and the pattern becomes relative to the working folder.
      std::string pattern = (fs::temp_directory_path(ec) / "dhqr-play-XXXXXX").string();
      if (!mkdtemp(pattern.data())) {
        error = "cannot make a temporary folder";
        return -1;
      }
      path_ = pattern;
      temporary_ = true;
    }
    // A path that exists but is a plain file also fails here.
    if (!fs::is_directory(path_)) {
      error = "cannot make the folder " + path_.string();
      return -1;
    }
    return 0;
  }
  // Only a temporary folder is removed, with everything the game wrote into it; a named folder is
  // kept.
  ~PlayerFolder() {
    std::error_code ec;
    if (temporary_) fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
  bool temporary_ = false;
};

// The files the game left in its folder must still load: "" or what is wrong.
// The game takes any whole options record as it stands (a language other than
// 1 is English, the difficulty is played as stored), so only a torn one counts.
std::string DamagedFile(const fs::path& folder) {
  std::error_code ec;
  const fs::path options = folder / kOptionsFileName;
  if (fs::exists(options)) {
    OptionsRecord record;
    // A size other than sizeof(OptionsRecord) counts as torn even when the read would succeed; a
    // size that cannot be read comes back as an error value that also differs and so counts as
    // torn.
    if (fs::file_size(options, ec) != sizeof(OptionsRecord) || ReadOptionsFile(options.c_str(), &record) != 0)
      return options.string() + ": not a whole options record";
  }
  // Only files named save_dhqr_*.dat are checked, and the first one that fails to load is
  // reported; a folder that cannot be listed yields no entries and so no fault.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("save_dhqr_", 0) != 0 || entry.path().extension() != ".dat") continue;
    std::string reason;
    if (ReadSaveFile(entry.path().c_str(), &reason) != 0) return entry.path().string() + ": " + reason;
  }
  return "";
}

// "YYYY-MM-DD" as noon of that day in the local zone, seconds since 1970.
bool ParseDate(const char* text, int64_t* seconds) {
  tm date{};
  char end = 0;
  // Exactly three fields must be converted: any character after the day fills end and makes the
  // count 4, so trailing text is refused.
  if (std::sscanf(text, "%4d-%2d-%2d%c", &date.tm_year, &date.tm_mon, &date.tm_mday, &end) != 3) return false;
  if (date.tm_year < 1970 || date.tm_mon < 1 || date.tm_mon > 12 || date.tm_mday < 1 || date.tm_mday > 31)
    return false;
  // mktime moves a day past the month's end into the next month, so the day asked for is kept to
  // compare with afterwards.
  const int day = date.tm_mday;
  date.tm_year -= 1900;
  date.tm_mon -= 1;
  // Noon with tm_isdst -1 lets mktime decide about daylight saving while keeping an hour's shift
  // from landing on another day.
  date.tm_hour = 12;
  date.tm_isdst = -1;
  const time_t t = std::mktime(&date);
  if (t == time_t(-1) || date.tm_mday != day) return false;  // no such day (Feb 30)
  *seconds = t;
  return true;
}

int RunScript(const std::vector<PlayAction>& actions, const std::string& shots, int64_t calendar) {
  // Each script run gets a fresh kit; a calendar of -1 means no --date was given, and the kit's
  // own calendar is kept.
  HeadlessKit kit;
  if (calendar >= 0) kit.SetCalendarSeconds(calendar);
  PlayRunner runner(actions, shots, stdout);
  // The runner sees messages once before the program starts, and then through the callback for
  // each batch while RunProgram runs under the hang watch.
  runner.OnMessages(kit);  // leading answers reach the window question
  int result = 0;
  const bool hung = RunWatchingForHangs(kit, [&](HeadlessKit& k) { runner.OnMessages(k); }, RunProgram, &result);
  // Called however the program ended, so the runner can finish its script state and print its last
  // line.
  runner.ProgramEnded(kit);
  // The checks run in this order: a script failure wins over a hang, and a hang wins over a failed
  // start.
  if (runner.Status() != 0) return DhqrFail("%s", runner.Failure().c_str());
  if (hung) return DhqrFail("the game showed no frame for 60 s of its time (hung)");
  if (result != 0) return DhqrFail("the game could not start");
  return 0;
}

// Starts the game again and again until frames frames have been shown in all; each start gets a
// fresh kit, while the clock and the monkey carry over.
int RunMonkey(long long frames, uint32_t seed, const fs::path& folder) {
  PlayMonkey monkey(seed);
  int64_t clock = 0;
  long long shown = 0;
  int start = 1;
  for (; shown < frames; ++start) {
    HeadlessKit kit;
    kit.AdvanceUs(clock);  // one clock for the whole run
    monkey.Start(kit);
    const long long budget = frames - shown;
    int result = 0;
    const bool hung = RunWatchingForHangs(kit, [&](HeadlessKit& k) {
      // budget is what remains of the total, so the callback asks the window to close once this
      // start has shown that many frames.
      if (k.FramesPresented() >= budget) k.RequestClose();
      monkey.OnMessages(k);
    }, RunProgram, &result);
    // The time used so far is this kit's NowUs minus a fresh kit's starting value; it includes the
    // earlier starts, because this kit was advanced by clock. Starts lasting 5 s and then 3 s put
    // the third kit 8 s in.
    clock = kit.NowUs() - HeadlessKit().NowUs();
    shown += kit.FramesPresented();
    if (hung) return DhqrFail("start %d, frame %lld: the game showed no frame for 60 s of its time (hung)", start, shown);
    if (result != 0) return DhqrFail("start %d: the game could not start", start);
    // After each start, the files the game left must still load, so a torn options file or a
    // broken save is caught at the start that produced it.
    if (const std::string damaged = DamagedFile(folder); !damaged.empty())
      return DhqrFail("after start %d (%lld frames): %s", start, shown, damaged.c_str());
    // A start that shows no frames would add nothing to shown and the loop would never end, so it
    // fails instead.
    if (kit.FramesPresented() == 0) return DhqrFail("start %d: the game ended without showing a frame", start);
  }
  // start - 1, because the loop's increment runs once more after the last start.
  std::printf("monkey: %lld frames in %d starts, seed %u: no fault\n", shown, start - 1, seed);
  return 0;
}

int Run(int argc, char** argv) {
  const char* scriptPath = nullptr;
  const char* shots = nullptr;
  const char* dir = nullptr;
  // -1 for monkey means no --monkey, and -1 for calendar means no --date; the seed defaults to 1.
  long long seed = 1, monkey = -1;
  int64_t calendar = -1;
  bool userFiles = false;
  for (int i = 1; i < argc; ++i) {
    // A flag that needs a value but comes last falls through to the final else and is a usage
    // error.
    const bool hasValue = i + 1 < argc;
    if (!std::strcmp(argv[i], "--script") && hasValue) {
      scriptPath = argv[++i];
    } else if (!std::strcmp(argv[i], "--shots") && hasValue) {
      shots = argv[++i];
    } else if (!std::strcmp(argv[i], "--dir") && hasValue) {
      dir = argv[++i];
    } else if (!std::strcmp(argv[i], "--user-files")) {
      userFiles = true;
    } else if (!std::strcmp(argv[i], "--seed") && hasValue) {
      if (!ParseNumber(argv[++i], 0xFFFFFFFFll, &seed)) return DhqrFail("--seed takes a number 0..4294967295");
    } else if (!std::strcmp(argv[i], "--date") && hasValue) {
      if (!ParseDate(argv[++i], &calendar)) return DhqrFail("--date takes a day as YYYY-MM-DD");
    } else if (!std::strcmp(argv[i], "--ranking-server") && hasValue) {
      // argv[i] is already the value here, because of the ++i in the check; the setting is checked
      // before it is handed over.
      if (!IsRankingServerSetting(argv[++i])) return DhqrFail("--ranking-server: not a server address: %s", argv[i]);
      GiveRankingServer(argv[i]);
    } else if (!std::strcmp(argv[i], "--monkey") && hasValue) {
      if (!ParseNumber(argv[++i], 1000000000ll, &monkey)) return DhqrFail("--monkey takes a frame count");
    } else {
      return DhqrUsage();
    }
  }
  // --monkey cannot be combined with --script or --shots, and --user-files cannot be combined with
  // --dir.
  if ((monkey >= 0 && (scriptPath || shots)) || (userFiles && dir)) return DhqrUsage();

  std::vector<PlayAction> actions;
  if (scriptPath) {
    std::string text;
    // "-" reads the script from standard input until it ends.
    if (!std::strcmp(scriptPath, "-")) {
      text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
      std::ifstream in(scriptPath, std::ios::binary);
      if (!in) return DhqrFail("cannot read the script %s", scriptPath);
      std::ostringstream content;
      content << in.rdbuf();
      text = content.str();
    }
    std::string error;
    // Script errors return the bad-input status, which main turns into the usage exit status
    // without printing a usage line.
    if (ParsePlayScript(text, actions, error) != 0) return DhqrBadInput("%s: %s", scriptPath, error.c_str());
  }
  // Checked before the game starts: any shot action needs --shots, and the error names the script
  // line of the first one.
  for (const PlayAction& action : actions)
    if (action.verb == PlayVerb::kShot && !shots)
      return DhqrBadInput("%s: line %d: shot needs --shots DIR", scriptPath, action.line);
  // The shots folder is made before the run, so a shot can fail only when it writes its file.
  if (shots) {
    std::error_code ec;
    fs::create_directories(shots, ec);
    if (!fs::is_directory(shots)) return DhqrFail("cannot make the folder %s", shots);
  }

  // The archives beside the tool (build/bin/dt next to build/bin/dhqr-tool)
  // or installed.
  const fs::path archives = fs::path(DataDirectory()) / "dt";
  // Only DATA.LE7 is looked for before starting.
  if (!fs::exists(archives / "DATA.LE7"))
    return DhqrFail("no game archives in %s (./go build makes them)", archives.c_str());
  PlayerFolder folder;
  std::string error;
  // With --user-files, ChoosePlayerDirectory picks the folder. Otherwise the named or temporary
  // folder is set. Because folder lives until Run returns, a temporary folder outlasts the whole
  // run.
  if (userFiles) {
    if (ChoosePlayerDirectory(false, nullptr, error) != 0) return DhqrFail("%s", error.c_str());
  } else {
    if (folder.Prepare(dir, error) != 0) return DhqrFail("%s", error.c_str());
    SetPlayerDirectory(folder.path().c_str());
  }
  // The seed is fixed before either kind of run; the monkey also receives it for its own random
  // choices.
  FixStartSeed(static_cast<uint32_t>(seed));

  // The damage checks read PlayerDirectory(), which is the folder in use whichever way it was
  // chosen.
  if (monkey >= 0) return RunMonkey(monkey, static_cast<uint32_t>(seed), PlayerDirectory());
  return RunScript(actions, shots ? shots : "", calendar);
}

// The text that help prints under the play usage line.
const char kDetails[] =
    "      The player-files folder (options, saves, screenshot) is a fresh temporary one unless\n"
    "      --dir names one; --user-files picks it as the game does (beside a portable copy,\n"
    "      else $XDG_DATA_HOME/dreadhallow-qr). The archives come from dt/ beside dhqr-tool\n"
    "      or from the installed data folder. --seed (default 1) seeds the game and the\n"
    "      monkey, so a run repeats exactly. --date YYYY-MM-DD fixes the calendar (the battle's\n"
    "      day without a ranking server); --ranking-server HOST[:PORT] (\"\" for none) is the\n"
    "      server of the run, as the game's option. Without --script the script is empty: the game\n"
    "      starts and its window is closed at once.\n"
    "      A script has one action a line; '#' at the start or after a space begins a comment.\n"
    "      A frame below is a shown frame or, while the game shows none, 100 ms of its time.\n"
    "        frames N           run N frames\n"
    "        wait SCREEN [N]    run frames until SCREEN is the innermost running screen\n"
    "                           (\"options\", \"picture\", \"title\", \"dungeon\", \"message\", \"choice\",\n"
    "                           \"notice\", \"items\", \"traps\", \"battle\", \"roster\", \"party\", \"score\",\n"
    "                           \"chronicle\" ...); fails after N (600)\n"
    "        start [tutorial] [N]  on to the dungeon: Space over the first start's options (kept\n"
    "                           as they are), the opening picture, the title and the opening's hints,\n"
    "                           and No to a new dungeon's tutorial offer; with tutorial, stops at that\n"
    "                           offer (\"message\") instead; fails after N\n"
    "        until FIELD VALUE [N]  run frames until the state line's number FIELD (the first of\n"
    "                           that name: tutorialStep, renown, gameSpeed ...) is at least VALUE,\n"
    "                           closing a picture, notice or message in the way with Enter; fails\n"
    "                           after N (600)\n"
    "        move X Y           the pointer to X Y (screen pixels, 960 x 540)\n"
    "        click X Y [right]  the left (or right) button pressed at X Y this frame, released the next\n"
    "        down X Y [right]   the button pressed at X Y and held;  up [right]  released\n"
    "        press KEY          KEY held this frame, released the next\n"
    "        hold KEY           KEY held;  release KEY  released\n"
    "        tap X Y [right]    an instant click: the button pressed and released at X Y before\n"
    "                           the next frame (as a touchpad's tap or a quick click); it still acts\n"
    "        tap KEY            KEY pressed and released before the next frame\n"
    "        finger X Y         a finger put down and lifted at X Y before the next frame\n"
    "        pad BUTTON [down|up]  a game controller's button (A B X Y Back Start LB RB Up Down\n"
    "                           Left Right): pressed this frame and released the next, or held, or\n"
    "                           released; A and B press where the pointer is\n"
    "        stick left|right X Y  a controller stick's tilt in percent (-100..100, Y down) from\n"
    "                           now on: the left moves the pointer, the right turns the wheel\n"
    "        wheel N            N wheel notches (negative: the other way)\n"
    "        type TEXT          the rest of the line confirms the next text entry\n"
    "        answer yes|no      the answer to the next message box (an unanswered box gets no,\n"
    "                           so the window question at start-up picks a window)\n"
    "        shot NAME          NAME.png of the last shown frame into --shots DIR\n"
    "        state              one JSON line: {\"frame\":F,\"screens\":[outermost .. innermost],\n"
    "                           \"fps\":N,\"ticker\":[the ticker lines shown, UTF-8, no colour codes]}\n"
    "                           and the game's fields once a game runs (with \"battle\",\n"
    "                           \"battleStage\", the army forces, \"battleDay\", \"difficulty\", \"bestStage\";\n"
    "                           \"monsters\": post, mark, trainings, skills; \"rosterOrder\"; and\n"
    "                           \"roster\": the cards' unit ids in order while the roster is open;\n"
    "                           the dungeon screen's \"gameSpeed\", \"shownFloor\", \"buildTool\",\n"
    "                           \"tutorialStep\": 0 new, 1..15 the tutorial, 16 done, 100 skipped,\n"
    "                           \"music\": the track chosen and loaded (0 title, battle or a boss inside,\n"
    "                           1 building, 2 time running, 3 roster and catalogues, 4 help, 5 ending;\n"
    "                           -1 none)\n"
    "                           and \"musicPlaying\": true while a music loop is actually sounding)\n"
    "        close              the window's close button\n"
    "      KEY: Enter Escape Space Tab Backspace Delete Up Down Left Right Home End PageUp\n"
    "      PageDown F1..F12 A..Z 0..9 Ctrl Shift Alt RightCtrl RightShift, combined with '+'\n"
    "      (Ctrl+S). When the script runs out the window is closed. If the game ends first (or\n"
    "      through close) a last state line is printed. Exit status: 0 done; 1 a wait failed,\n"
    "      a shot could not be written, or the game hung (60 s without a frame); 2 a script\n"
    "      error, naming its line.\n"
    "      --monkey FRAMES: random clicks, drags, keys, wheel, box answers and text entries for\n"
    "      FRAMES frames, starting the game again whenever it ends; fails (1) on a hang or on an\n"
    "      options file or save left in the player-files folder that no longer loads.";

// The details text is passed as the fifth field, which RunHelp prints after the summary.
DhqrRegistrar g_play({"play", "[--script FILE|-] [--shots DIR] [--dir DIR|--user-files] [--seed N] [--date YYYY-MM-DD] "
                      "[--ranking-server HOST[:PORT]] [--monkey FRAMES]",
                      "runs the game headless with the built archives, driven by a script or random input",
                      Run, kDetails});
}  // namespace
