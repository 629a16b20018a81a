// The one place that includes the curses header, with its wide-character functions enabled.
#pragma once

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <term.h>

// term.h defines names as macros that clash with ordinary words in C++ code.
#undef lines
#undef columns
#undef tab
#undef bell
