// The file object every game file is read through, and the rule that places
// game files in the data folder or the player-files folder.
#pragma once

#include <cstddef>
#include <cstdint>

// Where the game file `name` lives: the extension after the first '.' picks a
// sub-folder ("le7"/"LE7"/"dll" -> dt of the data folder, "QR" -> QR and
// "csv" -> CSV of the player-files folder; exact case); anything else lies in
// the player-files folder itself (platform/program_folders.h). The result is
// in one shared buffer that the next call overwrites.
const char* GamePath(const char* name);

// Opened for reading only, either through the system or through the kit's file
// layer (archives). Opening closes whatever the object held.
class GameFile {
 public:
  GameFile() = default;
  GameFile(const GameFile&) = delete;
  GameFile& operator=(const GameFile&) = delete;
  ~GameFile() { Close(); }

  int Open(const char* path, bool throughKit);  // 0, or -1
  void Close();
  int Seek(int64_t position);  // from the start; 0, or -1
  int64_t Size();              // bytes, or -1
  // Reads exactly n bytes; nonzero on success, 0 when fewer were there.
  int Read(void* buffer, size_t n);
  bool IsOpen() const { return handle >= 0 || kitHandle != 0; }

  // Result of the last open or read: -1 after a failed open, 0 after a
  // successful open or a failed read, nonzero after a successful read.
  int16_t status = -1;
  int handle = -1;    // system file descriptor
  int kitHandle = 0;  // kit file handle (0: none)
};
