// Distance and azimuth between the stations, coincident and antipodal stations, and station B
// placed by a committed distance or azimuth.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <functional>
#include <numbers>

#include "model/calc/angles.h"
#include "model/calc/earth.h"
#include "model/calc/great_circle.h"
#include "model/entry/menu_calc.h"
#include "tests/entry/menu_setup.h"

namespace brelix {
namespace {

using test::Dms;
using test::LoadedDefaultMenu;
using test::SetCoordinate;

// Text of a result row when there is no usable path between the stations. It is compared cell for
// cell, so its leading and trailing blanks count.
constexpr const char* kNoResult = " *******  ";

// Compares the shown texts, so station B may be off by a fraction of a second of arc as long as it
// rounds to the same second.
void ExpectStationB(const menu::Menu& menu, const char* latitude, const char* longitude) {
  EXPECT_EQ(menu.RowText[12].str(), latitude);
  EXPECT_EQ(menu.RowText[13].str(), longitude);
}

// A commit of row 15 or 16 as the field commit runs it: the step, then the recalculation.
bool Commit(menu::Menu& menu, int row, Real80 value) {
  // MenuRow must be set before both calls: Recalculate reads it too, and leaves rows 15 and 16
  // alone when it is 16 to 19. A distance commit (row 15) therefore gets both rows rewritten,
  // while a typed azimuth stays as it is.
  menu.MenuRow = static_cast<std::int16_t>(row);
  menu.WorkValue = value;
  const bool ok = row == 15 ? entry::CommitDistance(menu) : entry::CommitAzimuth(menu);
  // Runs after a refused commit as well. Its own result is dropped; callers get only whether the
  // commit step accepted the value.
  entry::Recalculate(menu);
  return ok;
}

TEST(RecalculateTest, DefaultMenu) {
  const menu::Menu menu = LoadedDefaultMenu();
  const char* const expected[] = {
      " 33:52:20 S ", "151:12:30 E ", "   QF56OD   ", " 33:07:00 S ", "148:11:00 E ",
      "   QF46CV   ", "292.88",       "285:50:05   ", " 432.0 MHz  ", " 20.00 dBi  ",
      " 20.00 dBi  ", " 134.5 dB   ", " 218.9 dB   ", "-148.9 dBm  ",
  };
  for (int row = 9; row <= 22; ++row) {
    EXPECT_EQ(menu.RowText[row].str(), expected[row - 9]) << "row " << row;
  }
  // The slot keeps the distance in km unrounded, where row 15 shows it as 292.88. WorkValue is
  // left holding the azimuth in degrees: 0.8347 of a degree is 50 minutes 5 seconds, hence
  // 285:50:05.
  EXPECT_NEAR(menu.FieldValue[menu::kDistanceKmSlot], 292.877, 0.001);
  EXPECT_NEAR(static_cast<double>(menu.WorkValue), 285.8347, 0.0001);
}

TEST(RecalculateTest, NearbyStationsGiveTheCompassPoints) {
  struct Case {
    Real80 north_arcsec, west_arcsec;
    const char* distance;
    const char* azimuth;
  };
  // Offsets are added to station A's position, and longitude counts west as positive, so a
  // west_arcsec of 60 puts B to the west. One minute of latitude is 1.8537 km; along the parallel
  // of 33:52:20 it shrinks by the cosine 0.830 to 1.5391 km.
  const Case cases[] = {
      {60, 0, "1.8537", "  0:00:00   "},
      {-60, 0, "1.8537", "180:00:00   "},
      // Along the parallel the great circle starts 17" toward the pole (half the longitude
      // difference times the sine of the latitude).
      {0, 60, "1.5391", "269:59:43   "},
      {0, -60, "1.5391", " 90:00:17   "},
  };
  for (const Case& c : cases) {
    menu::Menu menu = LoadedDefaultMenu();
    // StationCoord is in radians and SetCoordinate takes degrees, hence the division by DegToRad;
    // 3600 turns arc seconds into degrees.
    SetCoordinate(menu, 12, menu.StationCoord[9] / calc::DegToRad + c.north_arcsec / 3600);
    SetCoordinate(menu, 13, menu.StationCoord[10] / calc::DegToRad + c.west_arcsec / 3600);
    entry::Recalculate(menu);
    EXPECT_EQ(menu.RowText[15].str(), c.distance) << c.north_arcsec << " " << c.west_arcsec;
    EXPECT_EQ(menu.RowText[16].str(), c.azimuth) << c.north_arcsec << " " << c.west_arcsec;
  }
}

TEST(RecalculateTest, CoincidentAndAntipodalStationsShowNoResult) {
  struct Case {
    const char* what;
    std::function<void(menu::Menu&)> place_b;
  };
  const auto a_lat = [](const menu::Menu& m) { return m.StationCoord[9] / calc::DegToRad; };
  const auto a_lon = [](const menu::Menu& m) { return m.StationCoord[10] / calc::DegToRad; };
  const Case cases[] = {
      {"same point",
       [&](menu::Menu& m) {
         SetCoordinate(m, 12, a_lat(m));
         SetCoordinate(m, 13, a_lon(m));
       }},
      {"within a few metres",
       [&](menu::Menu& m) {
         // 0.2 seconds of arc is about 6 m on the ground, which still counts as the same point.
         // The 0.1 second used near the antipode is about 3 m.
         SetCoordinate(m, 12, a_lat(m) + 0.2_r80 / 3600);
         SetCoordinate(m, 13, a_lon(m));
       }},
      {"antipode",
       [&](menu::Menu& m) {
         SetCoordinate(m, 12, -a_lat(m));
         // A's longitude is about -151.2, so adding 180 gives 28.8 (west) and stays within the
         // range of -180 to 180. A station A west of Greenwich would need the 180 subtracted
         // instead.
         SetCoordinate(m, 13, a_lon(m) + 180);
       }},
      {"near the antipode",
       [&](menu::Menu& m) {
         SetCoordinate(m, 12, -a_lat(m) - 0.1_r80 / 3600);
         SetCoordinate(m, 13, a_lon(m) + 180);
       }},
  };
  for (const Case& c : cases) {
    menu::Menu menu = LoadedDefaultMenu();
    const menu::Menu before = menu;
    c.place_b(menu);
    EXPECT_FALSE(entry::Recalculate(menu)) << c.what;
    for (int row = 15; row <= 22; ++row) EXPECT_EQ(menu.RowText[row].str(), kNoResult) << c.what;
    // A failed recalculation replaces only the texts. The central angle and the field values stay
    // at the last good path, so the inputs in rows 17 to 19 are not lost with their texts.
    EXPECT_EQ(menu.CentralAngle, before.CentralAngle) << c.what;
    for (int row = 15; row <= 22; ++row) EXPECT_EQ(menu.FieldValue[row], before.FieldValue[row]);

    // The inputs come back once the stations differ again.
    SetCoordinate(menu, 12, before.StationCoord[12] / calc::DegToRad);
    SetCoordinate(menu, 13, before.StationCoord[13] / calc::DegToRad);
    // Nothing is typed again here: with B back in place, one recalculation has to rebuild all
    // eight rows from the values that were kept.
    EXPECT_TRUE(entry::Recalculate(menu)) << c.what;
    for (int row = 15; row <= 22; ++row) {
      EXPECT_EQ(menu.RowText[row].str(), before.RowText[row].str()) << c.what << " row " << row;
    }
  }
}

TEST(RecalculateTest, AfterACommitOfRowsSixteenToNineteenRowSixteenStays) {
  for (int row = 16; row <= 19; ++row) {
    menu::Menu menu = LoadedDefaultMenu();
    SetCoordinate(menu, 13, -Dms(149, 0, 0));
    // Set after SetCoordinate so that the row under test is the one Recalculate sees. The two
    // marker texts then reveal any rewrite of rows 15 and 16, while the changed CentralAngle
    // proves that the new path was still computed.
    menu.MenuRow = static_cast<std::int16_t>(row);
    menu.RowText[16] = "as typed";
    menu.RowText[15] = "kept";
    entry::Recalculate(menu);
    EXPECT_EQ(menu.RowText[16].str(), "as typed");
    EXPECT_EQ(menu.RowText[15].str(), "kept");
    EXPECT_NE(menu.CentralAngle, LoadedDefaultMenu().CentralAngle);
  }
}

TEST(ArcCosTest, MatchesTheArcCosine) {
  for (double x : {-0.999999, -0.5, -1e-9, 0.0, 0.25, 0.5, 0.9, 0.999999999}) {
    EXPECT_NEAR(static_cast<double>(calc::ArcCos(x)), std::acos(x), 1e-15) << x;
  }
  // Doubles near pi/2 lie about 2.2E-16 apart, so a tolerance of 1E-17 demands exactly the same
  // double.
  EXPECT_NEAR(static_cast<double>(calc::ArcCos(0)), std::numbers::pi / 2, 1e-17);
}

TEST(DestinationPointTest, DistanceBeforeAnyAzimuthGoesNorth) {
  menu::Menu menu = LoadedDefaultMenu();
  // The menu shows an azimuth of 285:50:05, but that is a computed one and does not steer the
  // commit; with none entered, the direction is 0. 500 km is 4:29:44 of arc, and 33:52:20 S less
  // that is 29:22:36 S.
  ASSERT_TRUE(Commit(menu, 15, 500));
  ExpectStationB(menu, " 29:22:36 S ", "151:12:30 E ");
  EXPECT_EQ(menu.RowText[14].str(), "   QG50OO   ");
  EXPECT_EQ(menu.RowText[15].str(), "500.00");
  EXPECT_EQ(menu.RowText[16].str(), "  0:00:00   ");
}

TEST(DestinationPointTest, AzimuthKeepsTheDistance) {
  menu::Menu menu = LoadedDefaultMenu();
  ASSERT_TRUE(Commit(menu, 16, 90));
  // B leaves due east yet ends slightly north of A's 33:52:20 S, because a great circle bends away
  // from the parallel toward the equator.
  ExpectStationB(menu, " 33:49:54 S ", "154:22:44 E ");
  EXPECT_EQ(menu.RowText[16].str(), " 90:00:00   ");  // as typed
  EXPECT_EQ(menu.RowText[15].str(), "292.88");
  EXPECT_EQ(menu.EnteredAzimuth, 90);
  // A distance committed next goes along the committed azimuth.
  ASSERT_TRUE(Commit(menu, 15, 100));
  EXPECT_EQ(menu.RowText[15].str(), "100.00");
  EXPECT_EQ(menu.RowText[12].str().substr(0, 4), " 33:");
  // 100 km is 0.899 degrees of arc, or about 1.083 degrees of longitude at this latitude:
  // 151:12:30 E becomes roughly 152:17 E.
  EXPECT_EQ(menu.RowText[13].str().substr(0, 5), "152:1");
}

TEST(DestinationPointTest, RefusedAzimuthIsKeptForTheNextDistance) {
  menu::Menu menu = LoadedDefaultMenu();
  const menu::Menu before = menu;
  EXPECT_FALSE(Commit(menu, 16, 360));
  // The entered azimuth is stored even though the commit fails. The following distance uses it,
  // and a full turn points north, so B lands where an azimuth of 0 would put it.
  EXPECT_EQ(menu.EnteredAzimuth, 360);
  ExpectStationB(menu, before.RowText[12].str().c_str(), before.RowText[13].str().c_str());
  ASSERT_TRUE(Commit(menu, 15, 500));
  ExpectStationB(menu, " 29:22:36 S ", "151:12:30 E ");
}

TEST(DestinationPointTest, LongitudeFoldsAcrossTheDateLine) {
  menu::Menu menu = LoadedDefaultMenu();
  SetCoordinate(menu, 9, 0);
  SetCoordinate(menu, 10, -179);
  entry::Recalculate(menu);
  ASSERT_TRUE(Commit(menu, 16, 90));
  // This distance is 2 degrees of arc on the equator. From 179 E it reaches 181 E, which has to be
  // folded to 179 W.
  ASSERT_TRUE(Commit(menu, 15, 222.44478722_r80));
  // Not exactly on the equator: shown as zero, with its letter.
  ExpectStationB(menu, "  0:00:00 N ", "179:00:00 W ");
  EXPECT_EQ(menu.RowText[15].str(), "222.44");
}

// Up to the date line from the east: B a hair west of 180 E takes the locator of the last
// column (R..9.X), not that of the first field across the line.
TEST(DestinationPointTest, TheLocatorAtTheDateLineIsTheLastColumns) {
  // Each distance is about one degree of arc, starting from 179 E. The first ends on 180, the
  // second 0.0036 seconds short of it, which still shows as 180:00:00 E, and the third 3.6 seconds
  // past it, giving 179:59:56 W.
  const struct {
    Real80 distance_km;
    const char* longitude;
    const char* locator;
  } cases[] = {
      {calc::DegToRad * calc::kEarthRadius[0], "180:00:00 E ", "   RJ90XA   "},
      {calc::DegToRad * calc::kEarthRadius[0] * 0.999999_r80, "180:00:00 E ", "   RJ90XA   "},
      {calc::DegToRad * calc::kEarthRadius[0] * 1.001_r80, "179:59:56 W ", "   AJ00AA   "},
  };
  for (const auto& c : cases) {
    menu::Menu menu = LoadedDefaultMenu();
    SetCoordinate(menu, 9, 0);
    SetCoordinate(menu, 10, -179);
    entry::Recalculate(menu);
    ASSERT_TRUE(Commit(menu, 16, 90));
    ASSERT_TRUE(Commit(menu, 15, c.distance_km));
    EXPECT_EQ(menu.RowText[13].str(), c.longitude) << static_cast<double>(c.distance_km);
    EXPECT_EQ(menu.RowText[14].str(), c.locator) << static_cast<double>(c.distance_km);
  }
}

TEST(DestinationPointTest, PathOverThePoleAndOntoThePole) {
  menu::Menu menu = LoadedDefaultMenu();
  SetCoordinate(menu, 9, 80);
  SetCoordinate(menu, 10, 0);
  ASSERT_TRUE(Commit(menu, 15, 20 * calc::DegToRad * calc::kEarthRadius[0]));
  EXPECT_EQ(menu.RowText[12].str(), " 80:00:00 N ");
  // Ten degrees up to the pole and ten down the other side give latitude 80 again on the opposite
  // meridian. The letter is left out of the comparison because 180 E and 180 W are the same
  // meridian.
  EXPECT_EQ(menu.RowText[13].str().substr(0, 10), "180:00:00 ");

  // From 1 second below the pole, 1 second due north is the pole itself: refused.
  SetCoordinate(menu, 9, Dms(89, 59, 59));
  const menu::Menu before = menu;
  // The distance is about 0.031 km, well above the smallest one accepted, so the refusal comes
  // from the pole and not from the distance limits.
  EXPECT_FALSE(Commit(menu, 15, calc::DegToRad / 3600 * calc::kEarthRadius[0]));
  ExpectStationB(menu, before.RowText[12].str().c_str(), before.RowText[13].str().c_str());
}

TEST(CommitDistanceTest, LimitsInEveryUnit) {
  struct Case {
    std::int16_t unit;
    Real80 distance;
    bool accepted;
  };
  // The limits are 0.001 and 20020 km in every unit. Unit 1 fits statute miles: 12440 x 1.609344 =
  // 20020.24 km is too far, and 0.00062137 falls just under one metre. Unit 2 fits nautical miles:
  // 10810 x 1.852 = 20020.12 km is too far, and 0.00054 is just over one metre.
  const Case cases[] = {
      {0, 0.001_r80, true},   {0, 0.0009_r80, false}, {0, 20020, true},  {0, 20021, false},
      {0, 0, false},          {1, 12439, true},       {1, 12440, false}, {1, 0.00062137_r80, false},
      {1, 0.00063_r80, true}, {2, 10809, true},       {2, 10810, false}, {2, 0.00054_r80, true},
  };
  for (const Case& c : cases) {
    menu::Menu menu = LoadedDefaultMenu();
    menu.DistanceUnit = c.unit;
    const menu::Menu before = menu;
    EXPECT_EQ(Commit(menu, 15, c.distance), c.accepted) << c.unit << " " << c.distance;
    if (!c.accepted) {
      for (int row : {12, 13}) EXPECT_EQ(menu.StationCoord[row], before.StationCoord[row]);
    }
  }
}

TEST(CommitAzimuthTest, HoldsTheDistanceInRange) {
  // The stations have coincided since start-up, so there is no distance yet: the azimuth
  // places B at the smallest distance the Menu takes.
  menu::Menu menu;
  SetCoordinate(menu, 9, 10);
  SetCoordinate(menu, 10, 20);
  SetCoordinate(menu, 12, 10);
  SetCoordinate(menu, 13, 20);
  entry::Recalculate(menu);
  EXPECT_EQ(menu.RowText[15].str(), kNoResult);
  menu.MenuRow = 16;
  menu.WorkValue = 45;
  // Called directly instead of through Commit, whose recalculation would at once replace the
  // distance in row 15 with the no-result text, as the next step shows.
  ASSERT_TRUE(entry::CommitAzimuth(menu));
  EXPECT_EQ(menu.RowText[15].str(), "0.0010");
  EXPECT_EQ(menu.RowText[16].str(), " 45:00:00   ");
  // So close that the recalculation counts the stations as coincident.
  entry::Recalculate(menu);
  EXPECT_EQ(menu.RowText[15].str(), kNoResult);

  // A distance beyond the largest is held at 20020 km.
  menu.CentralAngle = 3.14159_r80;
  entry::CommitAzimuth(menu);
  EXPECT_EQ(menu.CentralAngle, 3.141587813);
}

// The Menu's arithmetic runs with floating-point faults trapped: none may arise on any path.
TEST(FloatingPointTest, NoPathRaisesAFault) {
  // Paths ignore the results of their calls, refused commits included; only the floating-point
  // flags matter. Coincident, antipodal and polar positions are chosen because there sines and
  // cosines come close to 0 or 1, where divisions and arc cosines can fail.
  const std::function<void(menu::Menu&)> paths[] = {
      [](menu::Menu& m) { m = LoadedDefaultMenu(); },
      [](menu::Menu& m) { entry::Recalculate(m); },  // fresh: coincident stations at 0, 0
      [](menu::Menu& m) { entry::PathLoss(m); },     // fresh: no distance at all
      [](menu::Menu& m) {
        m.MenuRow = 17;
        m.WorkValue = 432;
        entry::FormatRow(m,
                         entry::FormatTarget::Row(
                             menu::kFrequency));  // a frequency commit while the stations coincide
      },
      [](menu::Menu& m) {
        m = LoadedDefaultMenu();
        SetCoordinate(m, 12, m.StationCoord[9] / calc::DegToRad);
        SetCoordinate(m, 13, m.StationCoord[10] / calc::DegToRad);
        entry::Recalculate(m);
      },
      [](menu::Menu& m) {
        m = LoadedDefaultMenu();
        SetCoordinate(m, 12, -m.StationCoord[9] / calc::DegToRad);
        SetCoordinate(m, 13, m.StationCoord[10] / calc::DegToRad + 180);
        entry::Recalculate(m);
      },
      [](menu::Menu& m) {
        m = LoadedDefaultMenu();
        Commit(m, 16, 90);
        // Goes from nearly antipodal to one metre apart, so the azimuth commit after it starts
        // from a path that counts as coincident. The last two values are an azimuth beyond a full
        // turn and a distance of 0.
        Commit(m, 15, 20020);
        Commit(m, 15, 0.001_r80);
        Commit(m, 16, 359);
        Commit(m, 16, 400);
        Commit(m, 15, 0);
      },
      [](menu::Menu& m) {
        m = LoadedDefaultMenu();
        SetCoordinate(m, 9, Dms(89, 59, 59));
        Commit(m, 15, calc::DegToRad / 3600 * calc::kEarthRadius[0]);
        Commit(m, 16, 180);
        SetCoordinate(m, 9, -Dms(89, 59, 59));
        Commit(m, 16, 180);
      },
      [](menu::Menu& m) {
        m = LoadedDefaultMenu();
        // MenuRow picks the station: 11 places A near the north pole and 14 places B near the
        // south pole. They end up almost half the globe apart, on either side of the date line.
        m.MenuRow = 11;
        m.EditBuffer = "   RR99XX   ";
        entry::DecodeLocator(m);
        m.MenuRow = 14;
        m.EditBuffer = "   AA00AA   ";
        entry::DecodeLocator(m);
        entry::Recalculate(m);
      },
  };
  for (const auto& path : paths) {
    menu::Menu menu;
    // The flags are sticky, so one check after the path catches a fault raised at any step of it.
    // Clearing them after the Menu is built keeps its construction, and earlier paths, out of the
    // result.
    std::feclearexcept(FE_ALL_EXCEPT);
    path(menu);
    EXPECT_EQ(std::fetestexcept(FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID), 0)
        << "divide " << std::fetestexcept(FE_DIVBYZERO) << " overflow "
        << std::fetestexcept(FE_OVERFLOW) << " invalid " << std::fetestexcept(FE_INVALID);
  }
}

}  // namespace
}  // namespace brelix
