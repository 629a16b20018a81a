// The command line of `brelix beam`, the heading on the Menu's sphere, the turn and the wait.
#include "commands/beam/beam_command.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <thread>
#include <vector>

#include "base/rotator/rotator_choice.h"
#include "commands/common/command_stations.h"
#include "commands/common/country_data.h"
#include "commands/common/heading_number.h"
#include "commands/common/menu_numbers.h"

namespace brelix::commands {
namespace {

// Reads the arguments, places both stations, works out the heading between them and has a rotator
// turn to it. Parse fills a BeamOptions, RunBeamUnchecked turns that into a heading and a phrase
// for the messages, and Beam drives the rotator through the loaded module. Nothing touches the
// rotator until the arguments, both positions and the direction have passed their checks. The
// steps report failure by an exit status handed back up, so that an opened link is closed on the
// way out.
constexpr std::string_view kProgram = "brelix beam: ";
// A turn has arrived at the heading, or has stopped within this of it: rotators stop a degree
// or two short.
constexpr double kArrived_deg = 0.5;
// The wider tolerance counts only together with standing still: a rotator passing 1.5 degrees from
// the heading is still turning, one resting there has arrived.
constexpr double kStoppedShort_deg = 2.0;
// Also the interval over which Follow judges that the rotator stands still, so a change here
// shifts what its 0.05 degree test means.
constexpr std::chrono::milliseconds kPoll{250};
constexpr int kDefaultTimeout_s = 120;

constexpr std::string_view kUsage =
    R"(Usage: brelix beam TARGET --from FROM --rotator HOST[:PORT] [options]
       brelix beam TARGET --from FROM --rotator-model N [--rotator-device DEV]

Turns the antenna to the short-path heading from FROM to TARGET (with --long-path
the long-path heading), on the Menu's sphere, as `brelix calc` gives it, through
hamlib: a running rotctld (hamlib's rotator daemon) with --rotator, or a rotator
driven directly with --rotator-model (rotctl lists the models). A station
is a locator, a position or a callsign as `brelix calc` reads it; --city NAME
makes TARGET a place of CITYDATA.TXT.

Options
  --from FROM           the own station (required)
  --city NAME           TARGET from CITYDATA.TXT by its name
  --long-path           the long-path heading
  --rotator HOST[:PORT] a rotctld (port 4533 unless given)
  --rotator-model N     a hamlib rotator model, driven directly (1: the dummy)
  --rotator-device DEV  its device (a serial port); else hamlib's default
  --wait                follow the turn with a progress line until it arrives
  --timeout SECONDS     with --wait: give up after this long (default 120)
  --cty FILE            the country file for callsigns (as `brelix calc --cty`)
  -h, --help            this text
  --version             the version
Exit status: 0 turned (with --wait: arrived), 1 a station not placed, or the
rotator refused, did not answer or did not arrive in time, 2 a usage error.
)";

// Parse casts an item's number back to this enum, so a new option needs an entry here, one in
// kOptions and a case in the switch.
enum class Id {
  kHelp,
  kVersion,
  kFrom,
  kCity,
  kLongPath,
  kRotator,
  kRotatorModel,
  kRotatorDevice,
  kWait,
  kTimeout,
  kCountryFile
};
// Serves both Parse and BeamOptionTable. The usage text is written by hand and has to be kept in
// step with it.
constexpr cli::OptionSpec kOptions[] = {
    cli::Flag("help", Id::kHelp, 'h'),
    cli::Flag("version", Id::kVersion),
    cli::Valued("from", Id::kFrom),
    cli::Valued("city", Id::kCity),
    cli::Flag("long-path", Id::kLongPath),
    cli::Valued("rotator", Id::kRotator),
    cli::Valued("rotator-model", Id::kRotatorModel),
    cli::Valued("rotator-device", Id::kRotatorDevice),
    cli::Flag("wait", Id::kWait),
    cli::Valued("timeout", Id::kTimeout),
    cli::Valued("cty", Id::kCountryFile),
};

// After a Parse without error, `from` and `target` hold exactly one station each, unless help or
// version was asked for; then they may be empty.
struct BeamOptions {
  std::vector<StationArgument> from, target;
  bool long_path = false;
  rotator::RotatorChoice rotator;
  bool wait = false;
  double timeout_s = kDefaultTimeout_s;
  std::string cty;
  bool help = false;
  bool version = false;
};

// Returns the text of a usage error, or nothing when `o` is ready. The loop only collects; rules
// that join several options are checked after it, so the order on the command line does not
// matter.
std::optional<std::string> Parse(std::span<const std::string_view> arguments, BeamOptions& o) {
  const cli::ReadArguments read = cli::ReadOptions(arguments, kOptions);
  if (read.error) return *read.error;
  // The gatherer is told the number of --city, so a place name and a typed station land in the
  // same list and giving both is caught as more than one target.
  StationGatherer targets(static_cast<int>(Id::kCity));
  std::optional<std::string_view> address, model, device, timeout;
  for (const cli::ArgumentItem& item : read.items) {
    if (targets.Take(item)) continue;
    switch (static_cast<Id>(item.id)) {
      case Id::kHelp:
        o.help = true;
        break;
      case Id::kVersion:
        o.version = true;
        break;
      // --from is refused when repeated, whereas a repeated --rotator or --timeout simply replaces
      // the earlier value.
      case Id::kFrom:
        if (!o.from.empty()) return "--from once only";
        AppendTypedStations({item.value}, o.from);
        if (o.from.empty()) return "--from needs a station";
        break;
      case Id::kCity:  // a station, which the gatherer took
        break;
      case Id::kLongPath:
        o.long_path = true;
        break;
      case Id::kRotator:
        address = item.value;
        break;
      case Id::kRotatorModel:
        model = item.value;
        break;
      case Id::kRotatorDevice:
        device = item.value;
        break;
      case Id::kWait:
        o.wait = true;
        break;
      case Id::kTimeout:
        timeout = item.value;
        break;
      case Id::kCountryFile:
        if (item.value.empty()) return "--cty needs a file";
        o.cty = std::string(item.value);
        break;
    }
  }
  o.target = targets.Stations();
  // Leaves before the completeness checks, so that `--help` alone is not answered with "no
  // target".
  if (o.help || o.version) return std::nullopt;
  if (o.target.empty()) return "no target: give TARGET";
  if (o.target.size() > 1) return "more than one target";
  // One --from value can still yield several stations, so the count is checked here as well as the
  // repetition above.
  if (o.from.size() != 1)
    return o.from.empty() ? "no own station: give --from" : "--from: one station";
  // Exactly one way to the rotator must remain after these checks; the choice below dereferences
  // `model` whenever `address` is absent.
  if (address && model) return "--rotator and --rotator-model exclude each other";
  if (!address && !model) return "no rotator: give --rotator HOST[:PORT] or --rotator-model N";
  if (device && !model) return "--rotator-device goes with --rotator-model";
  std::string error;
  const std::optional<rotator::RotatorChoice> choice =
      address ? rotator::NetworkRotator(*address, error)
              : rotator::DirectRotator(*model, device.value_or(""), error);
  if (!choice) return error;
  o.rotator = *choice;
  if (timeout) {
    if (!o.wait) return "--timeout goes with --wait";
    char* end = nullptr;
    // strtod needs a terminated string, which a string_view does not promise.
    const std::string text(*timeout);
    o.timeout_s = std::strtod(text.c_str(), &end);
    // The end pointer refuses trailing characters ("60s" stops at 's'). The range is written as a
    // negated test so that "nan", which fails every comparison, is refused too.
    if (text.empty() || *end != '\0' || !(o.timeout_s > 0 && o.timeout_s <= 86400)) {
      return "--timeout " + text + ": seconds, more than 0 and at most 86400";
    }
  }
  return std::nullopt;
}

// Rounding can reach 360, which is shown as 0: 359.6 gives 360 and then "0°", while 359.4 stays
// "359°".
std::string WholeDegrees(double deg) {
  long whole = std::lround(deg);
  if (whole >= 360) whole -= 360;
  return std::to_string(whole) + "\u00B0";
}

// The arc from one heading to another, 0 to 180.
double HeadingGap_deg(double a, double b) {
  // The plain difference may run the long way round through north: 350 and 10 differ by 340, and
  // the smaller of 340 and 20 is 20.
  const double gap = std::fabs(rotator::HeadingOf(a) - rotator::HeadingOf(b));
  return std::min(gap, 360.0 - gap);
}

// Keeps references to the options, services and outputs, which must outlive it. An object is meant
// for one run, as the progress state is not reset.
class Beam {
 public:
  Beam(const BeamOptions& options, const BeamServices& services, TextOutput& out, TextOutput& err)
      : o_(options), services_(services), out_(out), err_(err) {}

  // From the moment the link is open, each outcome of Turn comes back as a status, so the close
  // below is reached on refusal and timeout as well as on success.
  int Run(double heading_deg, const std::string& what) {
    std::string error;
    const rotator::RotatorModule* module = services_.load_rotator(error);
    if (module == nullptr) return Fail(error);
    rotator::RotatorLink* link = module->open(o_.rotator, error);
    if (link == nullptr) return Fail(Named(error));
    const int status = Turn(*module, link, heading_deg, what);
    module->close(link);
    return status;
  }

 private:
  // Used once a rotator has been addressed; a module that fails to load is reported without a
  // rotator's name.
  std::string Named(const std::string& error) const {
    return rotator::RotatorName(o_.rotator) + ": " + error;
  }

  // Ends a rewritten progress line first, so that the message does not land on it, and flushes the
  // output before the error so that the two keep their order on a shared terminal. Returns 1 for
  // the caller to pass on.
  int Fail(const std::string& message) {
    if (progress_shown_ && services_.terminal) out_.Write("\n");
    out_.Flush();
    err_.Write(std::string(kProgram) + message + "\n");
    err_.Flush();
    return 1;
  }

  int Turn(const rotator::RotatorModule& module, rotator::RotatorLink* link, double heading_deg,
           const std::string& what) {
    std::string error;
    rotator::RotatorPosition position;
    // Reading before setting gives the elevation to send back unchanged, and stops the command
    // here if the rotator does not answer.
    if (!module.get(link, position, error)) return Fail(Named(error));
    double lowest = 0, highest = 360;
    module.azimuth_range(link, lowest, highest);
    // The heading is translated into the rotator's own range; when there is no azimuth for it, the
    // turn is refused before anything is sent.
    const std::optional<double> azimuth = rotator::AzimuthInRange(heading_deg, lowest, highest);
    if (!azimuth) {
      return Fail(Named("it turns from " + std::to_string(std::lround(lowest)) + " to " +
                        std::to_string(std::lround(highest)) + " degrees only"));
    }
    rotator::RotatorPosition target = position;  // the elevation kept
    target.azimuth_deg = *azimuth;
    if (!module.set(link, target, error)) return Fail(Named(error));
    out_.Write("Turning " + rotator::RotatorName(o_.rotator) + " to " + WholeDegrees(heading_deg) +
               ", " + what + "\n");
    out_.Flush();
    // Without --wait, success means that the rotator accepted the order, not that it has reached
    // the heading.
    if (!o_.wait) return 0;
    return Follow(module, link, heading_deg);
  }

  void Pause() {
    // Calling an empty std::function would throw, hence the test.
    if (services_.pause) {
      services_.pause(kPoll);
    } else {
      std::this_thread::sleep_for(kPoll);
    }
  }

  void Progress(double now_deg, double heading_deg) {
    const std::string line =
        "at " + WholeDegrees(now_deg) + ", turning to " + WholeDegrees(heading_deg);
    // Compared as text in whole degrees, so polling four times a second writes only when a shown
    // degree changes.
    if (line == last_progress_) return;
    last_progress_ = line;
    progress_shown_ = true;
    // On a terminal one line rewritten; elsewhere a line each time the heading moves.
    out_.Write(services_.terminal ? "\r" + line + "   " : line + "\n");
    out_.Flush();
  }

  // Each round reads, tests for arrival, shows progress, tests the time and only then pauses.
  // Arrival comes before the time limit, so a last reading on the heading still counts as success.
  int Follow(const rotator::RotatorModule& module, rotator::RotatorLink* link, double heading_deg) {
    // A steady clock, so that setting the system time during the turn neither shortens nor
    // stretches the limit.
    const auto start = std::chrono::steady_clock::now();
    const auto limit = std::chrono::duration<double>(o_.timeout_s);
    std::optional<double> before_deg;
    for (;;) {
      std::string error;
      rotator::RotatorPosition now;
      if (!module.get(link, now, error)) return Fail(Named(error));
      const double now_deg = rotator::HeadingOf(now.azimuth_deg);
      const double gap_deg = HeadingGap_deg(now_deg, heading_deg);
      // False on the first reading, which has nothing to compare with. For heading 90 and readings
      // 88.70 and 88.72, the move is 0.02 and the gap 1.28, so the turn has ended; at rest at
      // 87.5, the gap of 2.5 keeps it waiting until the limit.
      const bool stopped = before_deg && HeadingGap_deg(*before_deg, now_deg) < 0.05;
      before_deg = now_deg;
      if (gap_deg <= kArrived_deg || (stopped && gap_deg <= kStoppedShort_deg)) {
        if (progress_shown_ && services_.terminal) out_.Write("\n");
        out_.Write("Arrived at " + WholeDegrees(now_deg) + "\n");
        out_.Flush();
        return 0;
      }
      Progress(now_deg, heading_deg);
      // Tested once a round, so the wait can overrun the limit by about one pause and one reading.
      if (std::chrono::steady_clock::now() - start >= limit) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%g", o_.timeout_s);
        return Fail(Named("at " + WholeDegrees(now_deg) + " after " + seconds + " s, not at " +
                          WholeDegrees(heading_deg)));
      }
      Pause();
    }
  }

  const BeamOptions& o_;
  const BeamServices& services_;
  TextOutput& out_;
  TextOutput& err_;
  std::string last_progress_;
  // Tells Fail and Follow that an unfinished line may stand on the terminal and needs a line break
  // first.
  bool progress_shown_ = false;
};

std::string StationShown(const StationArgument& s) {
  return s.label.empty() ? s.text : s.label;
}

// Returns 2 for a usage error, 1 for a station, direction or rotator that fails, and 0 for success
// or for the help and version texts.
int RunBeamUnchecked(std::span<const std::string_view> arguments, const BeamServices& services,
                     TextOutput& out, TextOutput& err) {
  BeamOptions options;
  if (const std::optional<std::string> error = Parse(arguments, options)) {
    err.Write(cli::UsageErrorText("brelix beam", *error));
    err.Flush();
    return 2;
  }
  if (options.help || options.version) {
    out.Write(options.help ? std::string(kUsage) : cli::VersionText());
    out.Flush();
    return 0;
  }
  CountryData countries(CountryFileChoice{options.cty, services.data_directory});
  // The own station gets no place finder, since --city names only the target.
  PlaceStations(options.from, {}, countries);
  PlaceStations(options.target, services.places, countries);
  // Both stations are placed before either is checked; the first without a position, --from before
  // TARGET, is the one reported.
  for (const auto* station : {&options.from.front(), &options.target.front()}) {
    if (!station->reading.position) {
      err.Write(std::string(kProgram) + (station == &options.from.front() ? "--from" : "TARGET") +
                " \"" + station->text + "\": " + station->reading.error + "\n");
      err.Flush();
      return 1;
    }
  }
  const StationArgument &from = options.from.front(), &target = options.target.front();
  // The order matters: the azimuth is the one seen from the first station.
  const MenuPath path = MenuPathBetween(*from.reading.position, *target.reading.position, {});
  // Between coinciding or antipodal points no single great circle is defined, so there is no
  // heading to send.
  if (!path.has_direction) {
    err.Write(std::string(kProgram) + "no heading: the stations " +
              (path.antipodal ? "are antipodal" : "coincide") + "\n");
    err.Flush();
    return 1;
  }
  const double heading =
      HeadingNumber_deg(options.long_path ? path.long_path_azimuth_deg : path.azimuth_deg);
  // The distance follows the same choice of path as the heading: central angle in radians times
  // the radius gives the arc.
  const double distance_km = static_cast<double>(
      (options.long_path ? path.long_path_central_angle_rad : path.central_angle_rad) *
      MenuEarthRadius());
  char km[32];
  std::snprintf(km, sizeof km, "%.0f km", distance_km);
  const std::string what = std::string(options.long_path ? "the long path" : "the short path") +
                           " from " + StationShown(from) + " to " + StationShown(target) + ", " +
                           km;
  return Beam(options, services, out, err).Run(heading, what);
}

}  // namespace

// The run is an argument of EndOutput, so it has finished writing before EndOutput receives its
// status.
int RunBeam(std::span<const std::string_view> arguments, const BeamServices& services,
            TextOutput& out, TextOutput& err) {
  return EndOutput(out, err, kProgram, RunBeamUnchecked(arguments, services, out, err));
}

// The span stays valid for the whole program, as the table has static storage.
std::span<const cli::OptionSpec> BeamOptionTable() {
  return kOptions;
}

}  // namespace brelix::commands
