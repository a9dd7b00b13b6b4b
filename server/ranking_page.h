// The ranking as a public web page: the top list with each player's own page,
// in English or Japanese. Plain HTML and CSS, no scripts, readable on a
// phone; every name is escaped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "server/ranking_store.h"

enum PageLanguage { kPageEnglish, kPageJapanese };

// "ja" is Japanese, anything else English.
PageLanguage PageLanguageOf(const char* lang);

// & < > " ' as character references.
std::string HtmlEscape(std::string_view text);
// Every byte but letters, digits and -._~ as %XX, for a query value.
std::string UrlEncode(std::string_view text);

// view.top: the list; day: the server day; zone: the day zone's name.
std::string RankingPageHtml(const RankingView& view, int32_t day, const std::string& zone, PageLanguage language);
// view.position and view.own: the player (position 0: not in the ranking).
std::string PlayerPageHtml(const RankingView& view, uint16_t id, const std::string& name, const std::string& zone,
                           PageLanguage language);
