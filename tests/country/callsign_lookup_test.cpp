// Callsigns to entities as the loggers resolve them, on the shipped country file.
#include "model/country/callsign_lookup.h"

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
    int cq = 0, itu = 0;            // the zones, where the case is about them
  };
  const Case cases[] = {
      // plain calls, by their longest prefix
      {"DL1ABC", "DL"},
      {"W1AW", "K", 5, 8},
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
      {"3D2AG/P", "3D2/r"},
      {"W1AW/KG4", "KG4"},
      {"W1AW/PR", "KP4"},
      // an exact call with its portable suffixes left out: EA9CI/6 is listed, EA9CI/6/P is not
      {"EA9CI", "EA9"},
      {"EA9CI/6", "EA6"},
      {"EA9CI/6/P", "EA6"},
      {"ea9ci/6/p/qrp", "EA6"},
      {"N2NL/MM", "K", 7, 8},    // listed with its /MM, and zones of its own
      {"N2NL/MM/P", "K", 7, 8},  // so /MM is no refusal here
      // listed under a DXCC entity and an entity of the WAE list only: the DXCC one
      {"4U1A", "OE"},
      {"4U1VIC", "OE"},
      {"GB100ZET", "GM"},
      // a prefix before or after the home call: the part that is a prefix
      {"DL/W1AW", "DL"},
      {"W1AW/DL", "DL"},
      {"KH6/W1AW", "KH6"},
      {"W1AW/KH6", "KH6"},
      {"VP2E/W1AW", "VP2E"},
      {"W1AW/VP2E", "VP2E"},
      {"K1A/VP2E", "VP2E"},  // the prefix of the file, though the call is shorter
      {"W1AW/VE3", "VE"},    // shaped as a prefix: no letter after its digit
      {"MM/W1AW", "GM"},     // MM before the call is Scotland's prefix
      {"DL/W1AW/P", "DL"},
      {"DL/W1AW/4", "DL"},
      // portable suffixes keep the call where it is
      {"W1AW/P", "K"},
      {"W1AW/M", "K"},
      {"W1AW/QRP", "K"},
      {"W1AW/A", "K"},
      {"W1AW/B", "K"},
      {"W1AW/LH", "K"},
      {"dl1abc/p", "DL"},
      // a call-area digit moves the call there, zones and all
      {"UA9ABC/1", "UA", 16, 29},  // as UA1ABC: European Russia
      {"UA1ABC/9", "UA9", 17, 30},
      {"K1ABC/0", "K", 4, 7},  // as K0ABC
      {"K1ABC/6", "K", 3, 6},
      {"W1AW/4/P", "K", 5, 8},
      {"3D2AG/1", "3D2"},  // 3D1AG has no prefix of the file: the call stays home
  };
  for (const Case& c : cases) {
    const auto r = Index().Resolve(c.call);
    ASSERT_TRUE(r.call) << c.call << ": " << r.error;
    EXPECT_EQ(r.call->entity->primary_prefix, c.prefix) << c.call;
    if (c.cq != 0) {
      EXPECT_EQ(r.call->cq_zone, c.cq) << c.call;
      EXPECT_EQ(r.call->itu_zone, c.itu) << c.call;
    }
  }
}

// Of a text listed twice, the DXCC entity's, whichever comes first; of two alike, the first.
TEST(CallsignLookup, TwiceListedTextsTakeTheDxccEntity) {
  const auto reading = brelix::country::ReadCountryFile(
      "Waeland:    14:  28:  EU:   50.00:   -10.00:    -1.0:  *TW:\n"
      "    =TA1X,TW1,=TA3Z;\n"
      "Aland:      15:  28:  EU:   48.00:   -16.00:    -1.0:  TA:\n"
      "    TA,=TA1X,TW1,=TA2Y,=TA3Z(16);\n"
      "Bland:      16:  29:  EU:   45.00:   -20.00:    -2.0:  TB:\n"
      "    TB,=TA2Y,TW1;\n");
  ASSERT_TRUE(reading.file) << reading.error;
  const CallsignIndex index(*reading.file);
  struct Case {
    std::string_view call, entity;
    int cq;
  };
  const Case cases[] = {
      {"TA1X", "Aland", 15},    // WAE first, DXCC second
      {"TW1ABC", "Aland", 15},  // a prefix likewise; Bland's third listing comes too late
      {"TA2Y", "Aland", 15},    // two DXCC entities: the first
      {"TA3Z", "Aland", 16},    // the DXCC listing's own zone
  };
  for (const Case& c : cases) {
    const auto r = index.Resolve(c.call);
    ASSERT_TRUE(r.call) << c.call << ": " << r.error;
    EXPECT_EQ(r.call->entity->name, c.entity) << c.call;
    EXPECT_EQ(r.call->cq_zone, c.cq) << c.call;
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
  const Case cases[] = {
      {"W1AW/MM", "W1AW/MM: maritime mobile, in no entity"},
      {"W1AW/MM/P", "W1AW/MM/P: maritime mobile, in no entity"},
      {"W1AW/MM/4", "W1AW/MM/4: maritime mobile, in no entity"},
      {"dl1abc/am", "DL1ABC/AM: aeronautical mobile, in no entity"},
      {"DL1ABC/AM/QRP", "DL1ABC/AM/QRP: aeronautical mobile, in no entity"},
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
    EXPECT_EQ(r.error.substr(0, c.error.size()), c.error) << c.call;
  }
}

}  // namespace
