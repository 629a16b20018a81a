// The words of the help pages. Lines 1..5 come before the first heading; the headings fall
// after lines 5, 28, 41 and 49, and a blank line follows lines 0 and 36.
#include "program/files/help_text.h"

namespace brelix::files {

// clang-format off
const std::array<std::string_view, kHelpTextLines> HelpText = {
    "      BRELIX.EXE V 1.0     Information and Help     Press a key to exit      ",  // 0
    "  BRELIX is a calculator for radio amateurs: the great-circle distance and",
    "azimuth between two stations, and the path loss of a signal on the way. Its",
    "figures are estimates for planning, not a promise of what a real path does.",
    "  It needs a VGA colour display, used in graphics mode with 30 lines of text,",
    "and MS-DOS 4.0 or later. F1 on the Menu brings you back to these pages.",
    "  Distance and azimuth are computed along the great circle from station A to",
    "station B on a spherical earth of radius 6372.57 km. All the arithmetic is",
    "done in 80-bit extended reals, so rounding stays far below the error of the",
    "model: the real earth is flattened, which changes long distances by up to",
    "half a percent. The azimuth is the direction of B seen from A, clockwise",
    "from true north. Stations that coincide, or lie exactly opposite each other",
    "on the globe, have no single great circle; the results then show asterisks.",
    "  The line of sight loss is the free space loss between isotropic antennas,",
    "32.4 dB plus 20 log of the frequency in MHz and of the distance in km: the",
    "least loss a path can have, reached only when the stations see each other.",
    "  The troposcatter loss estimates the median loss of a path beyond the",
    "horizon, carried by scattering in the troposphere. It assumes one degree of",
    "antenna elevation above a clear horizon at each station and adds 10 dB for",
    "every degree of scatter angle, with a term for the beam widths of the two",
    "antennas. Real paths vary around it by 10 dB or more with weather, season",
    "and terrain: read it as a guide to what to expect, not as a measurement.",
    "  The antenna gains enter only the received signal: the RX signal for 1 W of",
    "transmitter power adds both gains to 30 dBm and subtracts the troposcatter",
    "loss. Neither loss row includes the gains of the antennas.",
    "  When the stations are closer than the Rayleigh distance of the larger",
    "antenna, its far field has not formed: the line of sight loss and the RX",
    "signal show N/A. The troposcatter model holds for distances of 50 to 1200",
    "km; outside that range its loss and the received signal show N/A as well.",
    "  Move between the fields with the Up and Down keys, Tab and Shift-Tab; Tab",
    "steps through degrees, minutes and seconds. Inside a field Left, Right, Home,",
    "End, Del and Backspace edit the text. Ins switches between the overwrite",
    "cursor, an underline, and the insert cursor, a full block. Enter, Tab, Up and",
    "Down recalculate the Menu. Separate the parts of a coordinate with a space or",
    "a colon and end it with N, S, E or W. The limits of the field are shown below",
    "the Menu box; a value outside them gives an error text and a beep. A short",
    "locator of 2 to 5 characters is completed to the centre of its grid square.",
    "  F11 and F12 read station A or B from the list of places in CITYDATA.TXT,",
    "which lies beside the program and holds at most 2000 data lines. Alt-F11 and",
    "Alt-F12 enter a station name. F3 changes the distance unit, F5 saves the",
    "Menu, F7 reloads the saved Menu and F9 switches the error beep on and off.",
    "In these help pages, S writes all of them to the text file BRELIX.DOC.",
    "  BRELIX is free software: you can redistribute it and/or modify it under the",
    "terms of the GNU General Public License as published by the Free Software",
    "Foundation, either version 2 of the License, or (at your option) any later",
    "version. It is distributed in the hope that it will be useful, but WITHOUT",
    "ANY WARRANTY; without even the implied warranty of MERCHANTABILITY or FITNESS",
    "FOR A PARTICULAR PURPOSE. See the GNU General Public License for details;",
    "you should have received a copy of it with the program, in the file LICENSE.",
    "  Copyright (C) 2026 the BRELIX authors. Its source is under the same terms.",
};
// clang-format on

const std::array<std::string_view, 4> HelpHeading = {
    "Description      ",
    "Data input-F keys",
    "Distribution etc ",
    "BRELIX 2026-12-22",
};

}  // namespace brelix::files
