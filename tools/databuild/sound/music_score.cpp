/*
 * Parses a text score into a Track of instruments, sections and a form. For each section in the
 * form, it sequences every instrument part into NoteEvents at global step positions. Each event is
 * then rendered through its patch's layers into dry and reverb-send stereo buffers. Reverb is
 * added, the tail past the form's end is folded onto the start, and the result is normalised. Time
 * runs on a step grid: a bar is beats*steps steps, and melody tokens advance by unit steps.
 */
#include "tools/databuild/sound/music_score.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "tools/databuild/sound/loudness.h"

namespace {

// Role values are read by position: ParseTrack turns an index into kRoles into a Role, so the two
// lists must keep the same order.
enum class Role { kChord, kBass, kArp, kMelody, kDrum };
constexpr const char* kRoles[] = {"chord", "bass", "arp", "melody", "drum"};

struct Instrument {
  std::string name;
  const Patch* patch = nullptr;
  Role role = Role::kMelody;
  // octave shifts notes by 12 semitones per whole number; Sequence truncates it to int. send
  // scales the copy fed to the reverb.
  double gain = 0.5, pan = 0, send = 0.2, octave = 0;
};

struct Chord {
  int root = 0;  // pitch class
  int bass = 0;  // pitch class of the lowest note (slash chords)
  // Semitones above root. Values of 12 or more (the 14 of add9) are folded back by InRange when
  // voiced.
  std::vector<int> intervals;
};

struct Section {
  std::string name;
  // One entry per bar. A bar holding several chords splits its steps evenly between them.
  std::vector<std::vector<Chord>> bars;
  std::map<std::string, std::string> parts;  // instrument name -> pattern text
  std::string chordText;
};

struct Track {
  std::string path;
  // tempo is beats per minute and steps is steps per beat (stepSeconds = 60/tempo/steps). unit is
  // how many steps one melody token lasts.
  double tempo = 90, beats = 4, steps = 4, unit = 2, reverb = 0.25, room = 0.6;
  std::vector<Instrument> instruments;
  std::vector<std::string> form;
  std::vector<Section> sections;
  int stepsPerBar() const { return static_cast<int>(beats * steps); }
};

struct NoteEvent {
  const Instrument* instrument;
  // Global step, so events from every section share one timeline.
  int step;    // from the start of the track
  int length;  // in steps
  double midi;
  double velocity;
};

int PitchClass(char letter) {
  // Indexed by letter - 'a', with c as 0: a=9, b=11, c=0 and so on up to g=7.
  constexpr int kClasses[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
  return letter >= 'a' && letter <= 'g' ? kClasses[letter - 'a'] : -1;
}

// "c", "f#", "bb" (lower case) at the start of text; returns characters read or 0.
size_t ReadPitchClass(const std::string& text, int& pc) {
  if (text.empty()) return 0;
  pc = PitchClass(text[0]);
  if (pc < 0) return 0;
  if (text.size() > 1 && (text[1] == '#' || text[1] == 'b')) {
    // A flat adds 11 modulo 12, which is minus one without going negative: "cb" gives (0+11)%12 =
    // 11.
    pc = (pc + (text[1] == '#' ? 1 : 11)) % 12;
    return 2;
  }
  return 1;
}

// A melody note like "d5", "f#4", "bb3" to a MIDI number.
bool ParseNote(const std::string& token, int& midi) {
  int pc = 0;
  const size_t used = ReadPitchClass(token, pc);
  if (used == 0 || used >= token.size()) return false;
  const std::string octave = token.substr(used);
  if (octave.size() != 1 || !std::isdigit(static_cast<unsigned char>(octave[0]))) return false;
  // Only a single octave digit is accepted. "c4" gives 12*(4+1)+0 = 60, and "d5" gives 12*6+2 =
  // 74.
  midi = 12 * (octave[0] - '0' + 1) + pc;
  return true;
}

// Chord symbols: root, quality, optional "/bass": Dm, Bb, F#m7, Gsus4, C/E, A7, Ebmaj7, Bdim.
bool ParseChord(const std::string& symbol, Chord& chord) {
  std::string text = symbol;
  std::string bassText;
  // The bass is split off first so "/E" is never read as part of the quality.
  if (const size_t slash = text.find('/'); slash != std::string::npos) {
    bassText = text.substr(slash + 1);
    text.erase(slash);
  }
  // Chord roots are written in upper case, so "Bb" is B flat.
  if (text.empty() || text[0] < 'A' || text[0] > 'G') return false;
  // Shifts the upper-case root to lower case, because PitchClass only knows 'a'..'g'.
  chord.root = PitchClass(static_cast<char>(text[0] - 'A' + 'a'));
  size_t used = 1;
  if (used < text.size() && (text[used] == '#' || text[used] == 'b')) {
    chord.root = (chord.root + (text[used] == '#' ? 1 : 11)) % 12;
    ++used;
  }
  static const std::map<std::string, std::vector<int>> kQualities = {
      {"", {0, 4, 7}},           {"m", {0, 3, 7}},          {"7", {0, 4, 7, 10}},   {"m7", {0, 3, 7, 10}},
      {"maj7", {0, 4, 7, 11}},   {"dim", {0, 3, 6}},        {"aug", {0, 4, 8}},     {"sus2", {0, 2, 7}},
      {"sus4", {0, 5, 7}},       {"add9", {0, 4, 7, 14}},   {"m9", {0, 3, 7, 10, 14}}, {"5", {0, 7}},
      {"madd9", {0, 3, 7, 14}},  {"m6", {0, 3, 7, 9}},      {"6", {0, 4, 7, 9}}};
  // The text after the root must match a quality exactly. "F#m7" leaves "m7", giving {0,3,7,10},
  // while "Dmx" is rejected.
  const auto quality = kQualities.find(text.substr(used));
  if (quality == kQualities.end()) return false;
  chord.intervals = quality->second;
  chord.bass = chord.root;
  if (!bassText.empty()) {
    const std::string lower(1, static_cast<char>(std::tolower(static_cast<unsigned char>(bassText[0]))));
    int pc = 0;
    // The bass must be read whole: "C/E" and "C/Bb" pass, but "C/E7" fails because only one or two
    // characters are consumed.
    if (ReadPitchClass(lower + bassText.substr(1), pc) != bassText.size()) return false;
    chord.bass = pc;
  }
  return true;
}

// Pattern characters without the spaces and bars written for the eye.
std::string Compact(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ' && c != '|') out.push_back(c);
  return out;
}

std::vector<std::string> Tokens(const std::string& text) {
  std::vector<std::string> tokens;
  std::string current;
  // The appended space flushes the last token without a separate check after the loop.
  for (char c : text + " ") {
    if (c == ' ' || c == '|') {
      if (!current.empty()) tokens.push_back(current);
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  return tokens;
}

// Moves a pitch class into the octave starting at low. For example, InRange(2, 55) = 55 +
// ((-53)%12 + 12)%12 = 55 + 7 = 62. A ninth works the same way: InRange(14, 55) is also 62.
int InRange(int pc, int low) { return low + ((pc - low) % 12 + 12) % 12; }

bool ParseTrack(const std::string& text, const std::vector<Patch>& patches, Track& track, std::string& error) {
  // Points at the newest section and is reassigned right after each push_back, because push_back
  // may move the vector's elements.
  Section* section = nullptr;
  for (const RecipeLine& line : SplitRecipeLines(text)) {
    const std::string& head = line.words.empty() ? std::string() : line.words[0];
    if (line.indented) {
      if (!section || line.words.size() < 2) {
        error = LineError(line, "a part line needs a section above it and a pattern");
        return false;
      }
      std::string rest;
      // The pattern words are joined back with spaces. Sequence later tokenises or compacts them
      // again.
      for (size_t i = 1; i < line.words.size(); ++i) rest += line.words[i] + " ";
      if (head == "chords") {
        section->chordText = rest;
        continue;
      }
      const bool known = std::any_of(track.instruments.begin(), track.instruments.end(),
                                     [&](const Instrument& i) { return i.name == head; });
      if (!known) {
        error = LineError(line, "no instrument named '" + head + "'");
        return false;
      }
      // A later line for the same instrument replaces the earlier one. This is how a section made
      // with like= overrides copied parts.
      section->parts[head] = rest;
    } else if (head == "track" && line.words.size() == 2) {
      track.path = line.words[1];
      // Settings that are absent keep the defaults above. A setting that is present but not a
      // number stops parsing.
      for (auto [name, field] : {std::pair{"tempo", &track.tempo}, {"beats", &track.beats}, {"steps", &track.steps},
                                 {"unit", &track.unit}, {"reverb", &track.reverb}, {"room", &track.room}})
        if (!ReadNumber(line, name, *field, error)) return false;
      if (track.tempo < 30 || track.tempo > 240 || track.beats < 1 || track.steps < 1 || track.unit < 1) {
        error = LineError(line, "tempo must be 30..240, beats, steps and unit at least 1");
        return false;
      }
    } else if (head == "inst" && line.words.size() == 3) {
      Instrument instrument;
      instrument.name = line.words[1];
      for (const Patch& patch : patches)
        if (patch.name == line.words[2]) instrument.patch = &patch;
      if (!instrument.patch) {
        error = LineError(line, "no patch named '" + line.words[2] + "'");
        return false;
      }
      const auto role = line.settings.find("role");
      // A missing role maps to the end of kRoles and is rejected, so role= is required on every
      // inst line.
      const auto* found = role == line.settings.end()
                              ? std::end(kRoles)
                              : std::find_if(std::begin(kRoles), std::end(kRoles),
                                             [&](const char* r) { return role->second == r; });
      if (found == std::end(kRoles)) {
        error = LineError(line, "role must be chord, bass, arp, melody or drum");
        return false;
      }
      instrument.role = static_cast<Role>(found - std::begin(kRoles));
      for (auto [name, field] : {std::pair{"gain", &instrument.gain}, {"pan", &instrument.pan},
                                 {"send", &instrument.send}, {"octave", &instrument.octave}})
        if (!ReadNumber(line, name, *field, error)) return false;
      track.instruments.push_back(instrument);
    } else if (head == "form") {
      // A later form line replaces an earlier one, and names may repeat to play a section again.
      track.form.assign(line.words.begin() + 1, line.words.end());
    } else if (head == "section" && line.words.size() == 2) {
      Section fresh;
      if (const auto like = line.settings.find("like"); like != line.settings.end()) {
        const auto base = std::find_if(track.sections.begin(), track.sections.end(),
                                       [&](const Section& s) { return s.name == like->second; });
        if (base == track.sections.end()) {
          error = LineError(line, "no earlier section named '" + like->second + "'");
          return false;
        }
        // The copy brings the base's parts and chordText. Indented lines that follow then override
        // them one by one.
        fresh = *base;
      }
      fresh.name = line.words[1];
      track.sections.push_back(fresh);
      section = &track.sections.back();
    } else {
      error = LineError(line, "expected track, inst, form or section");
      return false;
    }
  }
  if (track.path.empty() || track.form.empty()) {
    error = "a track needs a 'track' line and a 'form'";
    return false;
  }
  for (Section& s : track.sections) {
    // Bars are built from chordText only after every line has been read, so a chords line in a
    // like= section takes effect.
    s.bars.clear();
    for (const std::string& bar : Tokens(s.chordText)) {
      std::vector<Chord> chords;
      size_t start = 0;
      for (;;) {
        const size_t comma = bar.find(',', start);
        Chord chord;
        // With no comma left, comma is npos and substr takes the rest of the bar. "C,G" yields C,
        // then G.
        if (!ParseChord(bar.substr(start, comma - start), chord)) {
          error = "section " + s.name + ": bad chord '" + bar + "'";
          return false;
        }
        chords.push_back(chord);
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
      s.bars.push_back(chords);
    }
    if (s.bars.empty()) {
      error = "section " + s.name + " has no chords";
      return false;
    }
  }
  // Checking every form name here is what lets RenderTrack dereference its find_if result without
  // a test.
  for (const std::string& name : track.form)
    if (std::none_of(track.sections.begin(), track.sections.end(), [&](const Section& s) { return s.name == name; })) {
      error = "the form names no section '" + name + "'";
      return false;
    }
  return true;
}

// The chord sounding at a step of a section, and where its span ends.
const Chord& ChordAt(const Section& section, int step, int barSteps, int* spanEnd) {
  // Bars wrap modulo the bar count. With 16 steps and two chords in a bar, step 9 gives index
  // 9*2/16 = 1 and spanEnd = 9-9+2*16/2 = 16.
  const auto& bar = section.bars[static_cast<size_t>(step / barSteps) % section.bars.size()];
  const int within = step % barSteps;
  const int index = within * static_cast<int>(bar.size()) / barSteps;
  if (spanEnd) *spanEnd = step - within + (index + 1) * barSteps / static_cast<int>(bar.size());
  return bar[index];
}

// The notes one section adds for one instrument, from `origin` (global step).
bool Sequence(const Track& track, const Section& section, const Instrument& instrument, const std::string& text,
              int origin, std::vector<NoteEvent>& events, std::string& error) {
  const int barSteps = track.stepsPerBar();
  // Section length in steps. Repeating patterns are cut at this point.
  const int total = barSteps * static_cast<int>(section.bars.size());
  const int shift = 12 * static_cast<int>(instrument.octave);
  auto add = [&](int step, int length, double midi, double velocity) {
    // Events with zero or negative length are dropped.
    if (length > 0) events.push_back({&instrument, origin + step, length, midi + shift, velocity});
  };
  constexpr double kAccent = 1.0;
  // 0.9 on a bar's first step, 0.8 on other beats, 0.7 between beats.
  auto beatVelocity = [&](int step) { return step % barSteps == 0 ? 0.9 : step % static_cast<int>(track.steps) == 0 ? 0.8 : 0.7; };

  if (instrument.role == Role::kMelody) {
    int step = 0;
    // pending < 0 means no melody note is sounding.
    int pending = -1, pendingStart = 0;
    auto flush = [&](int end) {
      // A note ends at the next note, rest or end, clipped to the section. A note starting at or
      // past the end gets a non-positive length and is dropped.
      if (pending >= 0) add(pendingStart, std::min(end, total) - pendingStart, pending, beatVelocity(pendingStart));
      pending = -1;
    };
    for (const std::string& token : Tokens(text)) {
      // A hold only advances the step, which lengthens the pending note.
      if (token == "-") {
      } else if (token == ".") {
        flush(step);
      } else {
        int midi = 0;
        if (!ParseNote(token, midi)) {
          error = "section " + section.name + ", " + instrument.name + ": bad note '" + token + "'";
          return false;
        }
        flush(step);
        pending = midi;
        pendingStart = step;
      }
      // With unit=2, "d5 - f5" gives d5 at step 0 lasting 4 steps and f5 from step 4.
      step += static_cast<int>(track.unit);
    }
    flush(step);
    return true;
  }

  const std::string pattern = Compact(text);
  if (instrument.role == Role::kChord && pattern == "hold") {
    for (int step = 0; step < total;) {
      int end = 0;
      const Chord& chord = ChordAt(section, step, barSteps, &end);
      // Every chord tone is voiced between 55 and 66 and held until the chord changes.
      for (int interval : chord.intervals) add(step, end - step, InRange(chord.root + interval, 55), 0.7);
      step = end;
    }
    return true;
  }
  if (pattern.empty()) return true;
  for (char c : pattern)
    if (std::string(".-xXo34579123468").find(c) == std::string::npos) {
      error = "section " + section.name + ", " + instrument.name + ": bad pattern character '" + c + "'";
      return false;
    }
  // Each event lasts until the next symbol that is not '-' (or its chord ends, for chords).
  for (int step = 0; step < total; ++step) {
    // The pattern repeats across the section, so an 8-symbol pattern plays twice in a 16-step bar.
    const char c = pattern[static_cast<size_t>(step) % pattern.size()];
    if (c == '.' || c == '-') continue;
    int length = 1;
    while (step + length < total && pattern[static_cast<size_t>(step + length) % pattern.size()] == '-') ++length;
    int spanEnd = 0;
    const Chord& chord = ChordAt(section, step, barSteps, &spanEnd);
    const double velocity = c == 'X' ? kAccent : beatVelocity(step);
    switch (instrument.role) {
      // Drums always sound MIDI 60, at 0.72 unless accented; PlayNote ignores the pitch for drum
      // patches.
      case Role::kDrum: add(step, length, 60, c == 'X' ? kAccent : 0.72); break;
      case Role::kChord:
        for (int interval : chord.intervals)
          add(step, std::min(length, spanEnd - step), InRange(chord.root + interval, 55), velocity);
        break;
      case Role::kBass: {
        // Only 'x' uses the slash bass. With C/E, 'x' plays E and 'o' plays C an octave up. Roots
        // sit between 36 and 47.
        const int root = InRange(c == 'x' ? chord.bass : chord.root, 36);
        // The second interval serves as the third, 4 when there is none. The fourth interval
        // serves as the seventh if it is below 12, else 10, and is played below the root: an m7
        // gives 10-12 = -2.
        const int third = chord.intervals.size() > 1 ? chord.intervals[1] : 4;
        const int seventh = chord.intervals.size() > 3 && chord.intervals[3] < 12 ? chord.intervals[3] : 10;
        const int offset = c == 'o' ? 12 : c == '5' ? 7 : c == '3' ? third : c == '7' ? seventh - 12 : 0;
        add(step, length, root + offset, velocity);
        break;
      }
      case Role::kArp: {
        if (c < '1' || c > '9') break;
        const int k = c - '1';
        const int n = static_cast<int>(chord.intervals.size());
        // Tones past the chord climb an octave. For a triad, '5' gives k = 4, which plays
        // intervals[1] + 12 above a root placed between 57 and 68.
        add(step, length, InRange(chord.root, 57) + chord.intervals[k % n] + 12 * (k / n), velocity);
        break;
      }
      case Role::kMelody: break;
    }
  }
  return true;
}

// One note into the dry and reverb-send stereo buffers.
void PlayNote(const NoteEvent& note, double stepSeconds, Rng& rng, std::vector<float>& dry, std::vector<float>& send) {
  const Instrument& instrument = *note.instrument;
  const double start = note.step * stepSeconds +
                       (instrument.role == Role::kDrum ? 0.0 : 0.004 * rng.Uniform());  // a player's looseness
  const double length = note.length * stepSeconds;
  // Drum patches render at pitch 1.0, so their layer pitches stand as written.
  const double pitch = instrument.patch->drum ? 1.0 : MidiToHz(note.midi);
  double longest = 0;
  for (const EffectLayer& layer : instrument.patch->layers)
    longest = std::max(longest, layer.at + std::max(layer.dur, length + layer.release));
  std::vector<float> mono(static_cast<size_t>(longest * kSampleRate) + 1, 0.0f);
  const double gain = instrument.gain * note.velocity * (0.94 + 0.06 * rng.Uniform());
  // The layer is taken by value, so stretching dur changes only this copy, not the shared patch.
  for (EffectLayer layer : instrument.patch->layers) {
    layer.dur = std::max(layer.dur, length + layer.release);
    RenderLayer(layer, layer.at, pitch, gain * layer.gain, rng, mono);
  }
  // Equal-power pan: -1 gives an angle of 0 (left 1, right 0), and 0 gives pi/4 (both about
  // 0.707).
  const double angle = (std::clamp(instrument.pan, -1.0, 1.0) + 1.0) * kPi / 4.0;
  const double left = std::cos(angle), right = std::sin(angle);
  const size_t first = static_cast<size_t>(start * kSampleRate);
  // Samples that would land past the buffer end are dropped.
  for (size_t i = 0; i < mono.size() && 2 * (first + i) + 1 < dry.size(); ++i) {
    const size_t at = 2 * (first + i);
    dry[at] += static_cast<float>(mono[i] * left);
    dry[at + 1] += static_cast<float>(mono[i] * right);
    send[at] += static_cast<float>(mono[i] * left * instrument.send);
    send[at + 1] += static_cast<float>(mono[i] * right * instrument.send);
  }
}

}  // namespace

bool ParsePatches(const std::string& text, std::vector<Patch>& patches, std::string& error) {
  std::vector<LayerBlock> blocks;
  if (!ParseLayerBlocks(text, "patch", blocks, error)) return false;
  patches.clear();
  for (LayerBlock& block : blocks) {
    const auto& words = block.header.words;
    // Accepts only "patch <name>" or "patch <name> drum", and only with at least one layer.
    if (words.size() > 3 || (words.size() == 3 && words[2] != "drum") || block.layers.empty()) {
      error = LineError(block.header, "expected 'patch <name> [drum]' followed by layers");
      return false;
    }
    // Instruments later keep pointers into this vector, so it must not change while a track is
    // parsed and rendered.
    patches.push_back({words[1], words.size() == 3, std::move(block.layers)});
  }
  return true;
}

bool RenderTrack(const std::string& text, const std::vector<Patch>& patches, PcmSound& sound, std::string& path,
                 std::string& error) {
  Track track;
  if (!ParseTrack(text, patches, track, error)) return false;
  path = track.path;
  std::vector<NoteEvent> events;
  int origin = 0;
  // origin advances by each section's length in steps, so the form's total steps remain in it
  // after the loop.
  for (const std::string& name : track.form) {
    const Section& section = *std::find_if(track.sections.begin(), track.sections.end(),
                                           [&](const Section& s) { return s.name == name; });
    for (const Instrument& instrument : track.instruments) {
      const auto part = section.parts.find(instrument.name);
      if (part != section.parts.end() &&
          !Sequence(track, section, instrument, part->second, origin, events, error))
        return false;
    }
    origin += track.stepsPerBar() * static_cast<int>(section.bars.size());
  }
  const double stepSeconds = 60.0 / track.tempo / track.steps;
  // For example, tempo 90 with 4 steps gives 1/6 s per step, so 64 steps is 10.667 s, or 470400
  // frames at 44100 Hz.
  const size_t loopFrames = static_cast<size_t>(std::llround(origin * stepSeconds * kSampleRate));
  // Eight seconds of room for notes and reverb that ring past the form's end, before folding.
  const size_t tailFrames = 8 * kSampleRate;
  std::vector<float> dry(2 * (loopFrames + tailFrames), 0.0f), send(dry.size(), 0.0f);
  // Seeding from the path makes the same text render the same samples.
  Rng rng(HashName(track.path));
  for (const NoteEvent& note : events) PlayNote(note, stepSeconds, rng, dry, send);
  for (int c = 0; c < 2; ++c) {
    // Each channel gets its own Reverb, with a third argument that differs by channel, reading its
    // own interleaved slots of send.
    Reverb reverb(track.room, 0.4, c * 23);
    for (size_t i = c; i < send.size(); i += 2) dry[i] += static_cast<float>(track.reverb * reverb.Run(send[i]));
  }
  // Fold the ringing tail onto the start: the file then loops as if played on.
  for (size_t i = 2 * loopFrames; i < dry.size(); ++i) dry[i - 2 * loopFrames] += dry[i];
  dry.resize(2 * loopFrames);
  sound.channels = 2;
  sound.rate = kSampleRate;
  sound.samples = std::move(dry);
  // Brings the loop to the music RMS level with the shared peak ceiling.
  Normalise(sound, DbToGain(kMusicRmsDb), DbToGain(kPeakCeilingDb));
  return true;
}
