// A ranking submission's query values checked before anything is stored.
#pragma once

#include <cstdint>
#include <string>

struct SubmissionQuery {  // raw values, null when absent
  const char* score;
  const char* id;
  const char* name;
  const char* check;
  const char* key;
};

struct CheckedSubmission {
  uint16_t id;
  int32_t score;
  std::string name;  // cleaned UTF-8
};

enum SubmissionVerdict {
  kSubmissionAccepted,
  kSubmissionMalformed,   // a value missing, not a plain decimal or out of range
  kSubmissionForged,      // the check value does not match id, score and key
  kSubmissionImpossible,  // a score no dungeon can reach
  kSubmissionBadName,     // empty, or not text the game can show
};

SubmissionVerdict CheckSubmission(const SubmissionQuery& query, CheckedSubmission* out);
const char* SubmissionVerdictName(SubmissionVerdict verdict);
