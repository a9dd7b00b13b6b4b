// The language the system's locale asks for, to preselect the game's
// language on a first start.
#pragma once

// 1 (Japanese) when the first of LC_ALL, LC_MESSAGES and LANG that is set
// and not empty names a Japanese locale ("ja", "ja_JP.UTF-8"...); 0
// (English) otherwise, and when none is set.
int SystemLocaleLanguage();
