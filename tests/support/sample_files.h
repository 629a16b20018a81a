// Sample CITYDATA.TXT and BRELIX.CFG contents for the fuzz targets and stress tests: a city list
// long enough to page through, with comments and headings, and a saved Menu.
#pragma once

#include <cstdio>
#include <string>

namespace brelix::fuzz {

// 130 places in five regions, each region under a heading, with a comment at the top.
inline std::string SampleCityFile() {
  std::string s = "{ sample places for tests\r\n";
  const char* hemispheres[] = {"N", "S", "n", "s"};
  const char* sides[] = {"E", "W", "e", "w"};
  for (int region = 0; region < 5; ++region) {
    s += "|Region " + std::to_string(region + 1) + "\r\n";
    for (int i = 0; i < 25; ++i) {
      const int k = region * 25 + i;
      char line[80];
      std::snprintf(line, sizeof line, "Place %c%c%c%c %d:%02d:%02d %s %d:%02d:%02d %s\r\n",
                    'A' + (k * 7) % 26, 'a' + (k * 11) % 26, 'a' + k / 26, 'a' + k % 26,
                    (k * 13) % 90, (k * 7) % 60, (k * 17) % 60, hemispheres[k % 4], (k * 29) % 180,
                    (k * 3) % 60, (k * 23) % 60, sides[(k / 4) % 4]);
      s += line;
    }
  }
  return s;
}

// A Menu saved by F5: two stations in Europe, 144 MHz, gains 10 and 12 dBi, named stations, km.
inline std::string SampleConfigFile() {
  const char* lines[] = {
      "Station A Latitude..  51:30:00 N ",
      "Station A Longitude.   0:07:00 W ",
      "Station A Maidenhead    IO91WM   ",
      "Station B Latitude..  48:51:00 N ",
      "Station B Longitude.   2:21:00 E ",
      "Station B Maidenhead    JN18EU   ",
      "Distance StnA > StnB  343.5 km   ",
      "Azimuth  StnA > StnB 148:07:00   ",
      "Frequency for calc..  144.0 MHz  ",
      "Antenna gain at StnA  10.00 dBi  ",
      "Antenna gain at StnB  12.00 dBi  ",
      "Line of sight loss    126.3 dB   ",
      "Tropo scatter loss    190.1 dB   ",
      "RX signal for 1W TX  -146.1 dBm  ",
      "Station A London                 ",
      "Station B Paris                  ",
      "0",
  };
  std::string s;
  for (const char* line : lines) s += std::string(line) + "\r\n";
  return s;
}

}  // namespace brelix::fuzz
