// `brelix beam` as a user runs it, against hamlib's dummy rotator: behind a rotctld of the test's
// own (read back with rotctl) and driven directly; a rotator that refuses the heading, one that
// does not answer and a turn that does not arrive in time are a message and status 1; the usage
// errors status 2. The rotator named and its azimuths, without hamlib.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "base/rotator/rotator_choice.h"
#include "tests/support/rotctld.h"

namespace brelix {
namespace {

using test_support::Rotctld;
using test_support::RunShell;
using test_support::ShellRun;

// Runs the built command through the shell and judges it by its exit status and by pieces of its
// output. Beam puts the command line together and adds the source tree's country file, so call
// signs are placed the same way on each machine. Tests that turn a rotator first ask
// MissingForRotator and skip with its text when something is not there; the last two tests do
// without it. Where a rotctld is running, its azimuth is read back too, so a correct message alone
// does not pass.
const std::string kCty = std::string(BRELIX_SOURCE_DIR) + "/data/country/cty.dat";

// Why the rotator's tests cannot run here, or empty.
std::string MissingForRotator() {
  if (!test_support::HaveProgram("rotctld") || !test_support::HaveProgram("rotctl")) {
    return "hamlib's rotctld and rotctl are not installed (Debian's libhamlib-utils)";
  }
  // The module is expected in the command's own directory. A build without hamlib has none, and
  // the tests are then skipped and not failed.
  const auto module = std::filesystem::path(BRELIX_COMMAND).parent_path() / "brelix-rotator.so";
  if (!std::filesystem::exists(module)) return module.string() + " was not built (no hamlib)";
  return {};
}

// `brelix beam ARGUMENTS`, standard error after standard output.
ShellRun Beam(const std::string& arguments) {
  // The arguments go in unquoted so that the shell splits them into words; characters special to
  // the shell must therefore not be passed bare. The two paths are quoted and may contain blanks.
  return RunShell(std::string("'") + BRELIX_COMMAND + "' beam " + arguments + " --cty '" + kCty +
                  "' 2>&1");
}

TEST(BeamCommand, TurnsRotctldsDummyToTheShortAndTheLongPath) {
  if (const std::string missing = MissingForRotator(); !missing.empty()) GTEST_SKIP() << missing;
  Rotctld rotctld;
  ASSERT_TRUE(rotctld.Started()) << "rotctld -m 1 did not answer";
  // JO62QM to KP59MM: 19.17 degrees on the Menu's sphere.
  const ShellRun turned = Beam("KP59MM --from JO62QM --rotator " + rotctld.Address());
  ASSERT_EQ(turned.status, 0) << turned.out;
  EXPECT_NE(turned.out.find("Turning rotctld at " + rotctld.Address() +
                            " to 19\u00B0, the short path from JO62QM to KP59MM, 2099 km"),
            std::string::npos)
      << turned.out;
  // Without --wait the command may return while the rotator is still turning, so the test itself
  // waits for the azimuth before it compares.
  const std::optional<double> short_path = rotctld.WaitFor(19.17);
  ASSERT_TRUE(short_path);
  EXPECT_NEAR(*short_path, 19.17, 0.5);

  // The long path of a station in the South Atlantic: 37 degrees, followed until it arrives.
  const ShellRun long_path = Beam(
      "-45,-40 --from JO62QM --long-path --wait --timeout 300 "
      "--rotator " +
      rotctld.Address());
  ASSERT_EQ(long_path.status, 0) << long_path.out;
  // The first " to " of the output stands before the heading, and stod stops at the degree sign.
  // The later checks use this number, so the test holds no long-path heading of its own.
  const std::size_t to = long_path.out.find(" to ");
  ASSERT_NE(to, std::string::npos);
  const double heading = std::stod(long_path.out.substr(to + 4));
  EXPECT_NE(long_path.out.find("the long path from JO62QM to -45,-40"), std::string::npos);
  // The same rotctld is still where the first turn left it, so the second run has to report a
  // start at 19 degrees.
  EXPECT_NE(long_path.out.find("at 19\u00B0, turning to"), std::string::npos) << long_path.out;
  // lround gives a whole number, as to_string on the double would print six decimals.
  EXPECT_NE(long_path.out.find("Arrived at " + std::to_string(std::lround(heading)) + "\u00B0\n"),
            std::string::npos)
      << long_path.out;
  const std::optional<double> now = rotctld.Azimuth();
  ASSERT_TRUE(now);
  // The printed heading is a whole degree and can be half a degree off by rounding alone, hence
  // the wider tolerance.
  EXPECT_NEAR(*now, heading, 1.0);
}

TEST(BeamCommand, DrivesTheDummyModelDirectlyAndGivesUpAtTheTimeout) {
  if (const std::string missing = MissingForRotator(); !missing.empty()) GTEST_SKIP() << missing;
  const ShellRun arrived = Beam("KP59MM --from JO62QM --rotator-model 1 --wait");
  ASSERT_EQ(arrived.status, 0) << arrived.out;
  EXPECT_NE(arrived.out.find("Turning hamlib rotator model 1 to 19\u00B0"), std::string::npos);
  EXPECT_NE(arrived.out.find("Arrived at 19\u00B0\n"), std::string::npos) << arrived.out;
  // JA1XYZ's 42 degrees take the dummy seven seconds; it is given a tenth of one.
  const ShellRun late = Beam("JA1XYZ --from JO62QM --rotator-model 1 --wait --timeout 0.1");
  EXPECT_EQ(late.status, 1) << late.out;
  // The target is a call sign here and not a locator; the country comes from the file that Beam
  // passes.
  EXPECT_NE(late.out.find("(Japan)"), std::string::npos) << late.out;
  EXPECT_NE(late.out.find("brelix beam: hamlib rotator model 1: at "), std::string::npos);
  EXPECT_NE(late.out.find(" after 0.1 s, not at 42\u00B0"), std::string::npos) << late.out;
}

TEST(BeamCommand, ARotatorThatRefusesOrDoesNotAnswerIsAMessageAndStatusOne) {
  if (const std::string missing = MissingForRotator(); !missing.empty()) GTEST_SKIP() << missing;
  Rotctld narrow({"-C", "min_az=0,max_az=90"});
  ASSERT_TRUE(narrow.Started());
  // The long path is the short one turned by half a circle, 19 + 180 = 199 degrees, which a
  // rotator of 0 to 90 cannot reach.
  const ShellRun refused = Beam("KP59MM --from JO62QM --long-path --rotator " + narrow.Address());
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.out.find("brelix beam: rotctld at " + narrow.Address() +
                             ": it turns from 0 to 90 degrees only"),
            std::string::npos)
      << refused.out;
  // A failed reading becomes -1, which fails this check, where 0 would look like a rotator that
  // had not moved.
  EXPECT_NEAR(narrow.Azimuth().value_or(-1), 0, 1e-9);  // not turned

  // Nothing listens: refused at once.
  const int port = test_support::FreePort();
  const ShellRun nobody = Beam("KP59MM --from JO62QM --rotator 127.0.0.1:" + std::to_string(port));
  EXPECT_EQ(nobody.status, 1);
  EXPECT_NE(nobody.out.find("cannot open the rotator"), std::string::npos) << nobody.out;

  // A listener that never answers: hamlib's wait, then the same message.
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The port in the zeroed address is 0, so the system picks a free one and getsockname below
  // reads it back. Once the socket listens, the system completes connections by itself; nobody
  // accepts them, so the client connects and then hears nothing.
  ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(s, 4), 0);
  ASSERT_EQ(::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length), 0);
  // The socket has to stay open until this run is over, or the connection would be refused at once
  // and the wait for an answer not tested.
  const ShellRun silent =
      Beam("KP59MM --from JO62QM --rotator 127.0.0.1:" + std::to_string(ntohs(address.sin_port)));
  ::close(s);
  EXPECT_EQ(silent.status, 1) << silent.out;
  EXPECT_NE(silent.out.find("brelix beam: rotctld at 127.0.0.1:"), std::string::npos) << silent.out;
}

TEST(BeamCommand, UsageErrorsAndStationsNotPlaced) {
  // Status 2 is for a command line that is wrong in itself, status 1 for a proper one whose
  // stations give no heading. said needs to be only a part of the output.
  struct Case {
    std::string arguments;
    int status;
    std::string said;
  };
  const Case cases[] = {
      {"KP59MM --rotator localhost", 2, "no own station: give --from"},
      {"KP59MM --from JO62QM", 2, "no rotator: give --rotator HOST[:PORT] or --rotator-model N"},
      {"--from JO62QM --rotator localhost", 2, "no target: give TARGET"},
      {"KP59MM --from JO62QM --rotator localhost --rotator-model 1", 2, "exclude each other"},
      {"KP59MM --from JO62QM --rotator localhost:0", 2, "the port is a number from 1 to 65535"},
      {"KP59MM --from JO62QM --rotator localhost:http", 2, "the port is a number"},
      {"KP59MM --from JO62QM --rotator-model x", 2, "a hamlib rotator model number"},
      {"KP59MM --from JO62QM --rotator localhost --rotator-device /dev/ttyUSB0", 2,
       "--rotator-device goes with --rotator-model"},
      {"KP59MM --from JO62QM --rotator localhost --timeout 5", 2, "--timeout goes with --wait"},
      {"KP59MM --from JO62QM --rotator localhost --wait --timeout -1", 2, "--timeout -1: seconds"},
      {"KP59MM --from JO62QM --rotator-model 1 --from JO62", 2, "--from once only"},
      {"XX --from JO62QM --rotator localhost", 1, "brelix beam: TARGET \"XX\":"},
      {"JO62QM --from JO62QM --rotator localhost", 1, "no heading: the stations coincide"},
  };
  for (const Case& c : cases) {
    const ShellRun run = Beam(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.out;
    EXPECT_NE(run.out.find(c.said), std::string::npos) << c.arguments << "\n" << run.out;
  }
}

// An address without a port gets 4533, rotctld's usual one. An IPv6 address needs its brackets,
// since its own colons could not be told from the one before the port; a bare "::1" is refused.
TEST(RotatorChoice, AddressesAndAzimuthsInTheRotatorsRange) {
  std::string error;
  const std::pair<std::string, std::string> addresses[] = {{"localhost", "localhost:4533"},
                                                           {"shack.local:4600", "shack.local:4600"},
                                                           {"[::1]", "[::1]:4533"},
                                                           {"[::1]:4534", "[::1]:4534"}};
  for (const auto& [given, device] : addresses) {
    const auto choice = rotator::NetworkRotator(given, error);
    ASSERT_TRUE(choice) << given << ": " << error;
    EXPECT_EQ(choice->model, rotator::kNetworkModel);
    EXPECT_EQ(choice->device, device);
  }
  for (const std::string bad :
       {"", ":4533", "localhost:", "localhost:65536", "[::1", "[::1]x", "::1", "a b"}) {
    EXPECT_FALSE(rotator::NetworkRotator(bad, error)) << bad;
  }
  // A rotator of -180 to 180 takes 200 as -160; one of 0 to 450 takes 30 as itself.
  EXPECT_EQ(rotator::AzimuthInRange(200, -180, 180), -160);
  EXPECT_EQ(rotator::AzimuthInRange(30, 0, 450), 30);
  // Both 0 and 360 lie in this range for a heading of north, and the heading as given is the one
  // kept.
  EXPECT_EQ(rotator::AzimuthInRange(0, -180, 450), 0);
  EXPECT_EQ(rotator::AzimuthInRange(359.5, 0, 360), 359.5);
  // Neither 199 nor a full circle more or less, 559 or -161, lies between 0 and 90, so there is no
  // value.
  EXPECT_FALSE(rotator::AzimuthInRange(199, 0, 90));
  // The way back to a compass heading: -160 + 360 = 200, and 450 - 360 = 90.
  EXPECT_EQ(rotator::HeadingOf(-160), 200);
  EXPECT_EQ(rotator::HeadingOf(450), 90);
}

}  // namespace
}  // namespace brelix
