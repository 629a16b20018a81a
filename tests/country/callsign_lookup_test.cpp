// Callsigns to entities as the loggers resolve them, on the shipped country file.
#include "country/callsign_lookup.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using brelix::country::CallsignIndex;
using brelix::country::CountryFile;

// The country file is read once, on the first call, and the static copy then serves every test
// here. A failed read is reported with the reader's own message.
const CountryFile& Shipped() {
  static const CountryFile file = [] {
    std::ifstream in(std::string(BRELIX_SOURCE_DIR) + "/data/country/cty.dat", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    auto reading = brelix::country::ReadCountryFile(text.str());
    EXPECT_TRUE(reading.file) << reading.error;
    return *reading.file;
  }();
  return file;
}

// Built on first use from the file above. The file's static is complete before the index is, so it
// is also destroyed after it, and the index can't outlive the file it was made from.
const CallsignIndex& Index() {
  static const CallsignIndex index(Shipped());
  return index;
}

TEST(CallsignLookup, CallsignsToTheirEntities) {
  struct Case {
    std::string_view call, prefix;  // the entity's primary prefix
  };
  // Neighbouring rows separate the rules. UA9ABC and UA3ABC both begin with UA, so only the
  // longest match tells UA9 from UA. W1AW/4 stays in K because a lone digit is a call area, while
  // W1AW/KH6 moves to KH6. DL/W1AW and W1AW/DL agree, so the side of the added prefix doesn't
  // matter.
  const Case cases[] = {
      // plain calls, by their longest prefix
      {"DL1ABC", "DL"},
      {"W1AW", "K"},
      {"KH6ABC", "KH6"},
      {"VK2XYZ", "VK"},
      {"JA1ABC", "JA"},
      {"UA9ABC", "UA9"},
      {"UA3ABC", "UA"},
      // either case
      {"dl1abc", "DL"},
      {"Kh6Abc", "KH6"},
      // exact calls of the file, alone and with a portable suffix the file lists
      {"DX0JP", "1S"},
      {"4U1A", "4U1V"},
      {"3D2AG/P", "3D2/r"},
      {"W1AW/KG4", "KG4"},
      {"W1AW/PR", "KP4"},
      // a prefix before or after the home call
      {"DL/W1AW", "DL"},
      {"W1AW/DL", "DL"},
      {"KH6/W1AW", "KH6"},
      {"W1AW/KH6", "KH6"},
      {"VP2E/W1AW", "VP2E"},
      {"W1AW/VP2E", "VP2E"},
      // portable suffixes and a call area keep the home entity
      {"W1AW/P", "K"},
      {"W1AW/M", "K"},
      {"W1AW/QRP", "K"},
      {"W1AW/A", "K"},
      {"W1AW/4", "K"},
      {"dl1abc/p", "DL"},
      {"DL/W1AW/P", "DL"},
  };
  for (const Case& c : cases) {
    const auto r = Index().Resolve(c.call);
    // This has to stop the test, since the next line dereferences r.call. A wrong prefix only
    // records a failure, and the remaining calls still run.
    ASSERT_TRUE(r.call) << c.call << ": " << r.error;
    EXPECT_EQ(r.call->entity->primary_prefix, c.prefix) << c.call;
  }
}

TEST(CallsignLookup, AnAliasChangesZonesButKeepsTheEntity) {
  // The file gives W1AW/90 zones of its own: (5)[8]; a Californian call its own zones too.
  const auto w6 = Index().Resolve("W6ABC");
  ASSERT_TRUE(w6.call);
  EXPECT_EQ(w6.call->entity->primary_prefix, "K");
  // Zones 3 and 6 come from the alias that W6ABC matches; the K entity's own zones are 5 and 8.
  EXPECT_EQ(w6.call->cq_zone, 3);
  EXPECT_EQ(w6.call->itu_zone, 6);
  // Without a position or offset of its own, the alias passes on the entity's values, hence -5.0
  // hours here.
  EXPECT_EQ(w6.call->latitude_deg, w6.call->entity->latitude_deg);
  EXPECT_EQ(w6.call->utc_offset_h, -5.0);
}

TEST(CallsignLookup, OverriddenPositionIsTheAliases) {
  // The text counts west as positive, for longitudes and offsets alike. So -151.25 becomes 151.25
  // and ~-10.0~ becomes 10.0, while the latitude -33.5 keeps its sign.
  const auto reading = brelix::country::ReadCountryFile(
      "Testland:  14:  28:  EU:   51.00:   -10.00:    -1.0:  TL:\n"
      "    TL,=TL3ABC<-33.5/-151.25>{OC}~-10.0~;\n");
  ASSERT_TRUE(reading.file);
  const CallsignIndex index(*reading.file);
  // Lower case shows that the call is raised to capitals before it is matched with the exact
  // alias, and that the result holds the capitals.
  const auto r = index.Resolve("tl3abc");
  ASSERT_TRUE(r.call);
  EXPECT_EQ(r.call->callsign, "TL3ABC");
  EXPECT_EQ(r.call->latitude_deg, -33.5);
  EXPECT_EQ(r.call->longitude_deg, 151.25);
  EXPECT_EQ(r.call->continent, "OC");
  EXPECT_EQ(r.call->utc_offset_h, 10.0);
  // One letter away from the exact call, this one falls back to the prefix TL and so gets the
  // entity's position.
  const auto plain = index.Resolve("TL3ABD");
  ASSERT_TRUE(plain.call);
  EXPECT_EQ(plain.call->latitude_deg, 51.0);
  EXPECT_EQ(plain.call->longitude_deg, 10.0);
}

TEST(CallsignLookup, RefusalsSayWhy) {
  struct Case {
    std::string_view call, error;
  };
  // The messages quote the call in capitals. An empty call leaves nothing in front of the colon,
  // and the last row has 24 characters against the limit of 20.
  const Case cases[] = {
      {"W1AW/MM", "W1AW/MM: maritime mobile, in no entity"},
      {"dl1abc/am", "DL1ABC/AM: aeronautical mobile, in no entity"},
      {"Q1ABC", "Q1ABC: no entity of the country file has this prefix"},
      {"", ": an empty callsign"},
      {"DL//W1AW", "DL//W1AW: not a callsign (an empty part between '/')"},
      {"A/B/C/D", "A/B/C/D: not a callsign (more than a prefix, a call and a suffix)"},
      {"DL-1ABC", "\"DL-1ABC\": not a callsign (up to 20 letters, digits and '/')"},
      {"DL1ABCDEFGHIJKLMNOPQRSTU", "\"DL1ABCDEFGHIJKLMNOPQRSTU\": not a callsign"},
  };
  for (const Case& c : cases) {
    const auto r = Index().Resolve(c.call);
    EXPECT_FALSE(r.call) << c.call;
    // Only as much of the message as the case spells out is compared, so a row may give just its
    // beginning.
    EXPECT_EQ(r.error.substr(0, c.error.size()), c.error) << c.call;
  }
}

}  // namespace
