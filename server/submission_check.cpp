/*
 * Checks a submission in a fixed order, and the first failure decides the verdict: fields that do
 * not parse are malformed, a check value that does not match is forged, a score out of range is
 * impossible, and a name with nothing left after cleaning is a bad name. Parsing accepts only an
 * optional minus and decimal digits.
 */
#include "server/submission_check.h"

#include "online/ranking_check.h"
#include "server/name_check.h"

namespace {
// An optional "-" and digits, nothing else, within [low, high].
bool ReadDecimal(const char* text, int64_t low, int64_t high, int64_t* value) {
  if (!text) return false;
  const bool negative = *text == '-';
  const char* p = text + negative;
  int64_t v = 0;
  int digits = 0;
  for (; *p; ++p, ++digits) {
    // The test refuses v whenever v*10 plus the digit would exceed INT64_MAX, before the
    // multiplication overflows. A lone "-" fails because it has no digits.
    if (*p < '0' || *p > '9' || v > (INT64_MAX - (*p - '0')) / 10) return false;
    v = v * 10 + (*p - '0');
  }
  if (digits == 0) return false;
  v = negative ? -v : v;
  if (v < low || v > high) return false;
  *value = v;
  return true;
}
}  // namespace

SubmissionVerdict CheckSubmission(const SubmissionQuery& query, CheckedSubmission* out) {
  int64_t id, score, key, check;
  if (!ReadDecimal(query.id, 1, 65535, &id) || !ReadDecimal(query.score, INT32_MIN, INT32_MAX, &score) ||
      !ReadDecimal(query.key, 0, INT32_MAX, &key) ||
      !ReadDecimal(query.check, 0, INT64_MAX, &check) || !query.name)
    return kSubmissionMalformed;
  // The check value is compared before the score range, so an out-of-range score with a wrong
  // check counts as forged.
  if (check != RankingCheckValue(uint16_t(id), int32_t(score), int32_t(key))) return kSubmissionForged;
  if (score < 0 || score > kMaxRankingScore) return kSubmissionImpossible;
  std::string name = CleanRankingName(query.name);
  if (name.empty()) return kSubmissionBadName;
  *out = {uint16_t(id), int32_t(score), std::move(name)};
  return kSubmissionAccepted;
}

const char* SubmissionVerdictName(SubmissionVerdict verdict) {
  // Looked up by the verdict's numeric value.
  static const char* const kNames[] = {"accepted", "malformed", "forged", "impossible score", "bad name"};
  return kNames[verdict];
}
