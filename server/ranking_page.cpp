/*
 * Builds the ranking's web pages as whole HTML strings. Fixed text for each language comes from
 * kWords, indexed by the PageLanguage value. A few small formatters handle dates, digit grouping
 * and the zone note. The two page builders put their content between Head and kTail. Names are
 * HTML-escaped wherever they are shown and URL-encoded inside player links, and the zone is only
 * named: reached times come from localtime_r in the process's own zone.
 */
#include "server/ranking_page.h"

#include <cstring>
#include <ctime>

#include "server/day_clock.h"

namespace {
struct PageWords {
  const char* lang;
  const char* title;
  const char* otherLanguage;  // the link to the page in the other language
  const char* otherLang;
  const char* standings;      // %s: the date
  const char* summary;
  const char* rank;
  const char* name;
  const char* force;
  const char* empty;
  const char* rankingId;
  const char* reached;
  const char* notRanked;
  const char* back;
};

// Indexed directly by PageLanguage, so the entries must stay in the enum's order: English first
// (kPageEnglish is 0), then Japanese.
const PageWords kWords[] = {
    {"en", "Web Force Ranking", "日本語", "ja", "Standings on %s",
     "The top 100 dungeons by their monsters' total force.", "Rank", "Name", "Force",
     "No dungeon has entered the ranking yet.", "Ranking ID", "Reached on",
     "This player is not in the ranking.", "Back to the ranking"},
    {"ja", "ウェブ戦力ランキング", "English", "en", "%s時点の順位",
     "モンスターの総戦力で競う上位100ダンジョン。", "順位", "名前", "戦力",
     "まだランキングに登録されたダンジョンはありません。", "ランキングID", "達成日時",
     "このプレイヤーはランキングに登録されていません。", "ランキングに戻る"},
};

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

// Month is 1-based: month 3 reads kMonths[2], "March". English puts the day first and Japanese the
// year first; 64 bytes holds any int triple with the month name.
std::string DateText(int year, int month, int day, PageLanguage language) {
  char text[64];
  if (language == kPageJapanese)
    std::snprintf(text, sizeof text, "%d年%d月%d日", year, month, day);
  else
    std::snprintf(text, sizeof text, "%d %s %d", day, kMonths[(month - 1) % 12], year);
  return text;
}

// The time a score was reached, in the day zone (the process's TZ).
std::string ReachedText(int64_t achievedUs, PageLanguage language) {
  // Microseconds are truncated to whole seconds, and localtime_r converts them in the process's
  // TZ, so the zone named beside the time must match it.
  const time_t seconds = time_t(achievedUs / 1000000);
  tm local{};
  localtime_r(&seconds, &local);
  char clock[16];
  std::strftime(clock, sizeof clock, "%H:%M", &local);
  return DateText(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, language) + " " + clock;
}

// A comma goes before each digit whose count of following digits is a multiple of 3. For "1234567"
// (7 digits) that happens at i=1 (6 left) and i=4 (3 left). The sign is grouped separately and put
// back at the front.
std::string Grouped(int64_t value) {  // 1234567 -> 1,234,567
  std::string digits = std::to_string(value < 0 ? -value : value), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return value < 0 ? "-" + out : out;
}

// The zone after a time, in the language's brackets.
std::string ZoneNote(const std::string& zone, PageLanguage language) {
  // The zone is escaped because it comes from configuration. Japanese uses full-width brackets
  // with no leading space.
  return language == kPageJapanese ? "（" + HtmlEscape(zone) + "）" : " (" + HtmlEscape(zone) + ")";
}

// Pass "?" when lang starts the query and "&amp;" when it follows other parameters inside an href.
// English adds nothing, so a URL without lang means English.
std::string LangQuery(PageLanguage language, const char* separator) {
  return language == kPageJapanese ? std::string(separator) + "lang=ja" : "";
}

constexpr const char* kStyle =
    "*{box-sizing:border-box}"
    "body{margin:0;background:#17131c;color:#ece4d6;font:16px/1.5 sans-serif}"
    "main{max-width:40rem;margin:0 auto;padding:1rem}"
    "h1{margin:.2em 0;font-size:1.6rem;color:#e2bf63}"
    "p{margin:.3em 0}"
    ".meta{color:#b5aa98;font-size:.9rem}"
    "nav{text-align:right;font-size:.9rem}"
    "a{color:#9fc6ef}"
    "table{width:100%;border-collapse:collapse;margin-top:1rem}"
    "th,td{padding:.4rem .5rem;border-bottom:1px solid #3a3140;text-align:left}"
    "th{color:#b5aa98;font-weight:normal;font-size:.85rem}"
    "td.rank,td.score,th.rank,th.score{text-align:right;white-space:nowrap;font-variant-numeric:tabular-nums}"
    "td.name{overflow-wrap:anywhere}"
    "tbody tr:nth-child(-n+3) td.rank{color:#e2bf63;font-weight:bold}"
    "dl{display:grid;grid-template-columns:max-content 1fr;gap:.3rem 1rem;margin:1rem 0}"
    "dt{color:#b5aa98}dd{margin:0;overflow-wrap:anywhere}"
    "footer{margin-top:2rem;color:#6f6577;font-size:.8rem}";

// Opens html, head and main, which kTail closes. The title is inserted as given, so callers must
// escape any name they pass in.
std::string Head(const PageWords& w, const std::string& title) {
  return std::string("<!DOCTYPE html>\n<html lang=\"") + w.lang +
         "\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
         title + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n<main>\n";
}

constexpr const char* kTail = "<footer>Dreadhallow QR</footer>\n</main>\n</body>\n</html>\n";
}  // namespace

// A null or unmatched lang falls back to English.
PageLanguage PageLanguageOf(const char* lang) {
  return lang && std::strcmp(lang, "ja") == 0 ? kPageJapanese : kPageEnglish;
}

// Quotes are escaped as well, so the result can sit inside quoted attribute values and not only in
// element text.
std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string UrlEncode(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Reading each byte as unsigned char keeps isalnum's argument non-negative. Each byte of a
  // multi-byte UTF-8 name becomes its own %XX.
  for (unsigned char c : text) {
    if (std::isalnum(c) || std::strchr("-._~", c)) {
      out += char(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string RankingPageHtml(const RankingView& view, int32_t day, const std::string& zone, PageLanguage language) {
  const PageWords& w = kWords[language];
  int year, month, dayOfMonth;
  DayDate(day, &year, &month, &dayOfMonth);
  char standings[128];
  std::snprintf(standings, sizeof standings, w.standings, DateText(year, month, dayOfMonth, language).c_str());
  std::string html = Head(w, std::string(w.title) + " - Dreadhallow QR");
  // The language link points to the other language: English pages link to "/?lang=ja", Japanese
  // pages link to "/".
  html += std::string("<nav><a href=\"/") + (language == kPageJapanese ? "" : "?lang=ja") + "\" hreflang=\"" +
          w.otherLang + "\" lang=\"" + w.otherLang + "\">" + w.otherLanguage + "</a></nav>\n";
  html += std::string("<h1>") + w.title + "</h1>\n<p class=\"meta\">" + HtmlEscape(standings) +
          ZoneNote(zone, language) + "</p>\n<p>" + w.summary + "</p>\n";
  // An empty list returns early with the notice and no table.
  if (view.top.empty()) return html + "<p class=\"empty\">" + w.empty + "</p>\n" + kTail;
  html += std::string("<table>\n<thead><tr><th class=\"rank\">") + w.rank + "</th><th>" + w.name +
          "</th><th class=\"score\">" + w.force + "</th></tr></thead>\n<tbody>\n";
  for (size_t i = 0; i < view.top.size(); ++i) {
    const RankingEntry& e = view.top[i];
    // The rank shown is the list position i+1, so view.top must already be in rank order. The & in
    // the href is written as &amp; because the URL sits in an attribute.
    html += "<tr><td class=\"rank\">" + std::to_string(i + 1) + "</td><td class=\"name\"><a href=\"/player?id=" +
            std::to_string(e.id) + "&amp;name=" + UrlEncode(e.name) + LangQuery(language, "&amp;") + "\">" +
            HtmlEscape(e.name) + "</a></td><td class=\"score\">" + Grouped(e.score) + "</td></tr>\n";
  }
  return html + "</tbody>\n</table>\n" + kTail;
}

std::string PlayerPageHtml(const RankingView& view, uint16_t id, const std::string& name, const std::string& zone,
                           PageLanguage language) {
  const PageWords& w = kWords[language];
  std::string html = Head(w, HtmlEscape(name) + " - " + w.title);
  // The back link keeps the current language by adding "?lang=ja" only on Japanese pages.
  html += std::string("<nav><a href=\"/") + LangQuery(language, "?") + "\">" + w.back + "</a></nav>\n";
  html += "<h1>" + HtmlEscape(name) + "</h1>\n";
  // Any position of zero or below means the player is not ranked, so the page shows only the
  // notice.
  if (view.position <= 0) return html + "<p class=\"empty\">" + w.notRanked + "</p>\n" + kTail;
  // The rank and force use digit grouping, while the ranking id is printed raw.
  html += std::string("<dl>\n<dt>") + w.rank + "</dt><dd>" + Grouped(view.position) + "</dd>\n<dt>" + w.force +
          "</dt><dd>" + Grouped(view.own.score) + "</dd>\n<dt>" + w.rankingId + "</dt><dd>" + std::to_string(id) +
          "</dd>\n<dt>" + w.reached + "</dt><dd>" + ReachedText(view.own.achievedUs, language) +
          ZoneNote(zone, language) + "</dd>\n</dl>\n";
  return html + kTail;
}
