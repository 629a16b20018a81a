// The Menu driven through the headless host: each case a key script and the cells it leaves on
// the screen. A character typed last shows where the cursor stood.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/headless_run.h"
#include "tests/support/menu_script_support.h"

namespace brelix {
namespace {

using menu_e2e::Cells;

// Column 44 is where the value part of a row starts. Texts are given as 12 cells, blanks included,
// so the padding is checked along with the value. A latitude has a blank in column 44 and its
// first digit in column 45, while a three-digit longitude such as 151 starts in column 44 itself.
Cells Field(int row, const std::string& text) {
  return {row, 44, text};
}
// The limits line has one fixed place, whichever row the cursor is on. Its texts are padded to 14
// cells, so the blanks around a short text such as " 30 to 100000 " are checked too.
Cells Limits(const std::string& text) {
  return {27, 32, text};
}

// One row of a case table. The script is a std::string and not a literal because many scripts are
// joined with Times() when the tables are initialised.
struct ScriptCase {
  // Becomes the last part of the test's name, so it must be unique within its table and hold only
  // letters, digits and underscores, as googletest demands.
  const char* name;
  // Plain characters are typed as they stand and named keys go in angle brackets. An empty script
  // checks the Menu just as it starts.
  std::string script;
  // Each entry must match the screen left when the script ends. Cells that are not listed are not
  // checked.
  std::vector<Cells> expected;
};
// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// ScriptCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const ScriptCase& c, std::ostream* os) {
  *os << c.name;
}

// Holds no state of its own: the tables below all run through the one test body, each under its
// own prefix.
class MenuKeysTest : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(MenuKeysTest, LeavesTheScreenAsExpected) {
  const ScriptCase& c = GetParam();
  // Built anew for each case, so no case carries on from the cursor, insert mode or unit of
  // another.
  test_support::HeadlessRun run;
  const test_support::HeadlessResult result = run.RunBrelix(c.script);
  // Fatal, because the cells say nothing about the case unless the whole script was played. The
  // rows are printed to show where it stopped.
  ASSERT_TRUE(result.script_ended) << test_support::Rows(result.screen);
  EXPECT_EQ(result.exit_status, 0);
  // Not fatal, so one run reports every mismatched entry of the case.
  for (const Cells& cells : c.expected) EXPECT_TRUE(menu_e2e::ShowsCells(result.screen, cells));
}

// Repeats a whole key name, so Times(3, "<Up>") gives "<Up><Up><Up>"; zero or less gives an empty
// string. The counts follow from the fields being rows 9 to 19 with the cursor starting on row 9:
// six downs reach row 15, and four ups wrap to 19 and go on through 18 and 17 to 16.
std::string Times(int n, const std::string& key) {
  std::string keys;
  for (int i = 0; i < n; ++i) keys += key;
  return keys;
}

// The Menu a start without BRELIX.CFG shows.
const std::vector<Cells> kDefaultMenu = {
    {1, 16, "PATH LOSS CALCULATOR and GREAT CIRCLE CALCULATOR"},
    {5, 13, " F1 Help/info  F3 Change unit  F5 Save..F7 Load .CFG "},
    {7, 21, "╔═══════════════════════════════════╗"},
    {8, 21, "║           Enter in.. deg:mm:ss  ♫ ║"},
    {9, 21, "║ Station A Latitude..  33:52:20 S  ║"},
    {10, 21, "║ Station A Longitude. 151:12:30 E  ║"},
    {11, 21, "║ Station A Maidenhead    QF56OD    ║"},
    {12, 21, "║ Station B Latitude..  33:07:00 S  ║"},
    {13, 21, "║ Station B Longitude. 148:11:00 E  ║"},
    {14, 21, "║ Station B Maidenhead    QF46CV    ║"},
    {15, 21, "║ Distance StnA > StnB 292.88 km    ║"},
    {16, 21, "║ Azimuth  StnA > StnB 285:50:05    ║"},
    {17, 21, "║ Frequency for calc..  432.0 MHz   ║"},
    {18, 21, "║ Antenna gain at StnA  20.00 dBi   ║"},
    {19, 21, "║ Antenna gain at StnB  20.00 dBi   ║"},
    {23, 21, "║ Station A                         ║"},
    {24, 21, "║ Station B                         ║"},
    {25, 21, "╚═══════════════════════════════════╝"},
    {27, 32, " 0 to 89:59:59"},
    {29, 15, "Use keys 0-9 A-X : Tab ←↑↓→ <Enter>  Alt X to end"},
};

// Copies kDefaultMenu during initialisation, so that vector must be defined above this table in
// the same source file.
const ScriptCase kStart[] = {
    {"DefaultMenuWithoutConfigFile", "", kDefaultMenu},
};
// The lambda turns the case name into the test name, which gives
// Start/MenuKeysTest.LeavesTheScreenAsExpected/DefaultMenuWithoutConfigFile for use in a filter.
INSTANTIATE_TEST_SUITE_P(Start, MenuKeysTest, ::testing::ValuesIn(kStart),
                         [](const auto& test) { return std::string(test.param.name); });

// Tab, Shift-Tab and the arrows with their stops and wraps.
const ScriptCase kMovement[] = {
    {"TabLatitudeToMinutes", "<Tab>7", {Field(9, " 33:72:20 S ")}},
    {"TabLatitudeToSeconds", "<Tab><Tab>7", {Field(9, " 33:52:70 S ")}},
    {"TabLatitudeToHemisphere", "<Tab><Tab><Tab>N", {Field(9, " 33:52:20 N ")}},
    {"TabLatitudeOnToLongitude", Times(4, "<Tab>") + "7", {Field(10, "751:12:30 E ")}},
    {"ShiftTabLongitudeToSeconds", "<Down><End><S-Tab>7", {Field(10, "151:12:70 E ")}},
    {"ShiftTabLongitudeToMinutes", "<Down><End><S-Tab><S-Tab>7", {Field(10, "151:72:30 E ")}},
    {"ShiftTabLongitudeToDegrees",
     "<Down><End>" + Times(3, "<S-Tab>") + "7",
     {Field(10, "751:12:30 E ")}},
    {"ShiftTabLongitudeBackToLatitude",
     "<Down><End>" + Times(4, "<S-Tab>") + "7",
     {Field(9, " 33:52:20 7 ")}},
    {"CtrlTabAsShiftTab", "<Down><End><C-Tab>7", {Field(10, "151:12:70 E ")}},
    {"TabAzimuthToMinutes", Times(4, "<Up>") + "<Home><Tab>7", {Field(16, "285:70:05   ")}},
    {"TabAzimuthToSeconds", Times(4, "<Up>") + "<Home><Tab><Tab>7", {Field(16, "285:50:75   ")}},
    {"TabAzimuthOnToFrequency",
     Times(4, "<Up>") + "<Home>" + Times(3, "<Tab>") + "7",
     {Field(17, " 732.0 MHz  ")}},
    {"TabLastRowWrapsToFirst", "<Up><Tab>7", {Field(9, " 73:52:20 S ")}},
    {"ShiftTabFirstRowWrapsToLast", "<S-Tab>7", {Field(19, " 70.00 dBi  ")}},
    {"TabDistanceToAzimuth", Times(6, "<Down>") + "<Tab>7", {Field(16, "785:50:05   ")}},
    {"ShiftTabDistanceToLocator", Times(6, "<Down>") + "<S-Tab>A", {Field(14, "   AF46CV   ")}},
    {"TabLocatorToNextLatitude", "<Down><Down><Tab>7", {Field(12, " 73:07:00 S ")}},
    {"UpWrapsToLastRow", "<Up>7", {Field(19, " 70.00 dBi  ")}},
    {"DownWrapsToFirstRow", "<Up><Down>7", {Field(9, " 73:52:20 S ")}},
    {"UpAndDownKeepTheColumn", "<End><Down><Down>7", {Field(11, "   QF56OD 7 ")}},
};
// The typed 7 or letter marks the cursor. In ShiftTabLongitudeBackToLatitude, End stands on the E
// in column 54; four steps back pass seconds, minutes and degrees and reach the S of the latitude
// above, which turns into 7. In UpAndDownKeepTheColumn the same column 54 is a blank behind the
// locator on row 11, and the 7 lands there.
INSTANTIATE_TEST_SUITE_P(Movement, MenuKeysTest, ::testing::ValuesIn(kMovement),
                         [](const auto& test) { return std::string(test.param.name); });

// Typing: the keys the Menu types and those it ignores, in overwrite and insert mode.
const ScriptCase kTyping[] = {
    {"OverwriteTyping", "1", {Field(9, " 13:52:20 S ")}},
    {"InsertTyping", "<Ins>1<Ins>", {Field(9, " 133:52:20 S")}},
    {"InsertModeCarriesToTheNextRow", "<Ins><Down>1<Ins>", {Field(10, "1151:12:30 E")}},
    {"FullStopIgnoredOnAngleRow", ".7", {Field(9, " 73:52:20 S ")}},
    {"FullStopTypedOnNumberRow", Times(6, "<Down>") + ".", {Field(15, "2.2.88 km   ")}},
    {"CommaArrivesAsFullStop", Times(6, "<Down>") + ",", {Field(15, "2.2.88 km   ")}},
    {"FullStopTypedOnFrequency", Times(3, "<Up>") + ".", {Field(17, " .32.0 MHz  ")}},
    {"YAndZIgnoredQUpperCased", "yzq", {Field(9, " Q3:52:20 S ")}},
    {"OtherKeysDoNothing",
     "<Esc><PgUp><PgDn><F2><F4><F6><F8><F10>-+7",
     {Field(9, " 73:52:20 S "), Limits(" 0 to 89:59:59")}},
    {"EnterWithNothingPendingDoesNothing", "<Enter>7", {Field(9, " 73:52:20 S ")}},
};
// No case here commits its edit, so malformed texts such as "2.2.88" stay visible. That one comes
// from the cursor keeping column 45 on its way down, where the distance has its 9. Inserting keeps
// the field at 12 cells: the 1 pushes " 33:52:20 S " to the right and the last blank drops out.
INSTANTIATE_TEST_SUITE_P(Typing, MenuKeysTest, ::testing::ValuesIn(kTyping),
                         [](const auto& test) { return std::string(test.param.name); });

// The keys that commit a pending edit, and those that drop it: "10" typed over the latitude.
const std::vector<Cells> kCommitted = {Field(9, " 10:52:20 S "), Field(11, "   QH59OD   ")};
// The locator on row 11 is derived from the latitude, so it tells a real commit from text merely
// left in the field. Counted from the south pole, 33:52:20 S is about 56.13 degrees, giving F and
// 6 in QF56OD; 10:52:20 S is about 79.13, giving H and 9 in QH59OD.
const std::vector<Cells> kDropped = {Field(9, " 33:52:20 S "), Field(11, "   QF56OD   ")};
// The dropping cases end with Enter on purpose: had the edit still been pending, that Enter would
// commit the 10 and the rows would match kCommitted. The committing cases have no such extra
// Enter, so the key under test must do the work itself.
const ScriptCase kPendingEdit[] = {
    {"EnterCommits", "10<Enter>", kCommitted},
    {"TabCommits", "10<Tab>", kCommitted},
    {"ShiftTabCommits", "10<S-Tab>", kCommitted},
    {"CtrlTabCommits", "10<C-Tab>", kCommitted},
    {"UpCommits", "10<Up>", kCommitted},
    {"DownCommits", "10<Down>", kCommitted},
    {"HelpCommitsFirst", "10<F1><Esc>", kCommitted},
    {"UnitDrops", "10<F3><F3><F3><Enter>", kDropped},
    {"ReloadDrops", "10<F7><Enter>", kDropped},
    {"BeepSwitchDrops", "10<F9><F9><Enter>", kDropped},
    {"CityPickerADrops", "10<F11><Enter>", kDropped},
    {"CityPickerBDrops", "10<F12><Enter>", kDropped},
    {"NameADrops", "10<A-F11><Esc><Enter>", kDropped},
    {"NameBDrops", "10<A-F12><Esc><Enter>", kDropped},
};
INSTANTIATE_TEST_SUITE_P(PendingEdit, MenuKeysTest, ::testing::ValuesIn(kPendingEdit),
                         [](const auto& test) { return std::string(test.param.name); });

// Commands: the unit, the beep switch, the station names, the row after a full repaint.
const ScriptCase kCommands[] = {
    {"UnitMiles", "<F3>", {Field(15, "181.99 miles"), Field(17, " 432.0 MHz  ")}},
    {"UnitNauticalMiles", "<F3><F3>", {Field(15, "158.14 nt.ml")}},
    {"UnitBackToKm", "<F3><F3><F3>", {Field(15, "292.88 km   ")}},
    {"UnitFromAResultRow", Times(3, "<Up>") + "<F3>", {Field(15, "181.99 miles")}},
    {"UnitKeepsTheDistanceLimitText", "<F3>" + Times(6, "<Down>"), {Limits("0.001 20020 km")}},
    {"BeepOff", "<F9>", {{8, 55, " "}}},
    {"BeepOnAgain", "<F9><F9>", {{8, 55, "♫"}}},
    {"NameStationA", "<A-F11>Sydney<Enter>", {{23, 23, "Station A Sydney    "}}},
    {"NameStationBKeepsCase", "<A-F12>Hobart tas<Enter>", {{24, 23, "Station B Hobart tas"}}},
    {"NameEscStoresNothing", "<A-F11>Sydney<Esc>", {{23, 23, "Station A" + std::string(24, ' ')}}},
    {"NamedStationOpensNoEditor",
     "<A-F11>Sydney<Enter><A-F11>7",
     {{23, 33, "Sydney"}, Field(9, " 73:52:20 S ")}},
    {"BlankNameCountsAsAName", "<A-F11><Enter><A-F11>7", {Field(9, " 73:52:20 S ")}},
    {"CommitOfStationAClearsItsName",
     "<A-F11>Sydney<Enter>10<Enter>",
     {{23, 23, "Station A" + std::string(24, ' ')}}},
    {"CommitOfDistanceClearsNameB",
     "<A-F12>Hobart<Enter>" + Times(6, "<Down>") + "<Home>500   <Enter>",
     {{24, 23, "Station B" + std::string(24, ' ')}, Field(15, "500.00 km   ")}},
    {"CommitOfFrequencyKeepsNames",
     "<A-F11>Sydney<Enter>" + Times(3, "<Up>") + "500<Enter>",
     {{23, 33, "Sydney"}, Field(17, " 500.0 MHz  ")}},
    {"HelpKeepsRowAndColumn", "<Down><Right><F1><Esc>7", {Field(10, "157:12:30 E ")}},
    {"CityPickerWithoutCitiesKeepsRowAndColumn",
     "<Down><Right><F11>7",
     {Field(10, "157:12:30 E ")}},
    {"ReloadGoesToFirstRowKeepingTheColumn",
     "<Down><Down><Right><F7>7",
     {Field(9, " 37:52:20 S ")}},
};
INSTANTIATE_TEST_SUITE_P(Commands, MenuKeysTest, ::testing::ValuesIn(kCommands),
                         [](const auto& test) { return std::string(test.param.name); });

// A refused commit: the error text while the signal lasts, then the row's previous value; the
// key that caused the commit still moves the cursor.
const ScriptCase kRefused[] = {
    {"LatitudeBeyond89", "90<Enter><wait 20>", {Field(9, " 33:52:20 S ")}},
    {"InsertedDegreeRefused", "<Ins>1<Ins><Enter><wait 20>", {Field(9, " 33:52:20 S ")}},
    {"LongitudeBeyond179", "<Down><Home>180<Enter><wait 20>", {Field(10, "151:12:30 E ")}},
    {"LocatorFieldLetterBeyondR",
     "<Down><Down><Home>   SF56OD<Enter><wait 20>",
     {Field(11, "   QF56OD   ")}},
    {"DistanceBeyond20020",
     Times(6, "<Down>") + "<Home>20021 <Enter><wait 20>",
     {Field(15, "292.88 km   "), Field(12, " 33:07:00 S ")}},
    {"Azimuth360",
     Times(4, "<Up>") + "<Home>360:00:00<Enter><wait 20>",
     {Field(16, "285:50:05   ")}},
    {"FrequencyAtLowerLimit",
     Times(3, "<Up>") + "<Home> 29.99<Enter><wait 20>",
     {Field(17, " 432.0 MHz  ")}},
    {"FrequencyAtUpperLimit",
     Times(3, "<Up>") + "<Home>100000.1<Enter><wait 20>",
     {Field(17, " 432.0 MHz  ")}},
    {"FrequencyNotANumber",
     Times(3, "<Up>") + "<Home>12.3.4<Enter><wait 20>",
     {Field(17, " 432.0 MHz  ")}},
    {"GainWithoutDigits", "<Up><Home>      <Enter><wait 20>", {Field(19, " 20.00 dBi  ")}},
    {"GainAtUpperLimit", "<Up><Home>60.001<Enter><wait 20>", {Field(19, " 20.00 dBi  ")}},
    {"MovingKeyStillMoves",
     "90<Down><wait 20>7",
     {Field(9, " 33:52:20 S "), Field(10, "151712:30 E ")}},
    {"SilentWithBeepOff", "<F9>90<Enter><wait 20>", {Field(9, " 33:52:20 S ")}},
    {"FrequencyOf30Accepted",
     Times(3, "<Up>") + "<Home>    30<Enter><wait 20>",
     {Field(17, " 30.00 MHz  ")}},
    {"GainOf60Accepted", "<Up><Home>    60<Enter><wait 20>", {Field(19, " 60.00 dBi  ")}},
};
// The wait of 20 ticks outlasts the 15 of the error text, so the restored value is what gets
// checked. In MovingKeyStillMoves, typing 90 takes the cursor from column 45 to 47; Down keeps
// that column, and the 7 replaces the first colon of the longitude. The two accepted cases sit
// just inside the limits: 30 passes where 29.99 fails, and 60 where 60.001 fails.
INSTANTIATE_TEST_SUITE_P(Refused, MenuKeysTest, ::testing::ValuesIn(kRefused),
                         [](const auto& test) { return std::string(test.param.name); });

// The limits line for each row.
const ScriptCase kLimits[] = {
    {"Row9", "", {Limits(" 0 to 89:59:59")}},
    {"Row10", "<Down>", {Limits("0 to 179:59:59")}},
    {"Row11", Times(2, "<Down>"), {Limits("AA00AA  RR99XX")}},
    {"Row12", Times(3, "<Down>"), {Limits(" 0 to 89:59:59")}},
    {"Row13", Times(4, "<Down>"), {Limits("0 to 179:59:59")}},
    {"Row14", Times(5, "<Down>"), {Limits("AA00AA  RR99XX")}},
    {"Row15", Times(6, "<Down>"), {Limits("0.001 20020 km")}},
    {"Row16", Times(7, "<Down>"), {Limits("0 to 359:59:59")}},
    {"Row17", Times(8, "<Down>"), {Limits(" 30 to 100000 ")}},
    {"Row18", Times(9, "<Down>"), {Limits(" 6.0 to 60.0  ")}},
    {"Row19", Times(10, "<Down>"), {Limits(" 6.0 to 60.0  ")}},
    {"AfterSave", "<F5>", {Limits("Saved the Menu")}},
    {"AfterSaveAndMove", "<F5><Down>", {Limits("0 to 179:59:59")}},
};
// Row n is reached with n - 9 downs. The last two cases show that the save message takes the place
// of the limits only until the cursor moves to another row.
INSTANTIATE_TEST_SUITE_P(Limits, MenuKeysTest, ::testing::ValuesIn(kLimits),
                         [](const auto& test) { return std::string(test.param.name); });

// The error text stands over the field while the signal lasts: 15 ticks from the tick at which
// the key arrived, one snap a tick.
TEST(MenuRefusedCommit, ShowsTheErrorTextForFifteenTicks) {
  test_support::HeadlessRun run;
  // The snaps close in on the moment the text goes: "last" comes 14 ticks of waiting after
  // "first", and "after" one more. A signal a tick too short or too long fails one of the two.
  const auto result =
      run.RunBrelix("90<Enter><snap first><wait 14><snap last><wait 1><snap after><wait 5>");
  // These checks are fatal because at() below throws when a snap is missing, which would hide the
  // real cause.
  ASSERT_EQ(result.snaps.count("first"), 1u);
  ASSERT_EQ(result.snaps.count("last"), 1u);
  ASSERT_EQ(result.snaps.count("after"), 1u);
  EXPECT_TRUE(menu_e2e::ShowsCells(result.snaps.at("first"), Field(9, "   Error    ")));
  EXPECT_TRUE(menu_e2e::ShowsCells(result.snaps.at("last"), Field(9, "   Error    ")));
  // The refused 90 is gone, and the field shows the value from before the edit.
  EXPECT_TRUE(menu_e2e::ShowsCells(result.snaps.at("after"), Field(9, " 33:52:20 S ")));
  // Five ticks later the value still stands, so the error text does not come back.
  EXPECT_TRUE(menu_e2e::ShowsCells(result.screen, Field(9, " 33:52:20 S ")));
}

}  // namespace
}  // namespace brelix
