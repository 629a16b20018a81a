// The tests' scripted host playing a monkey at the keyboard: seeded random keys, weighted toward
// the keys the program acts on, handed over one at a time whenever the program waits for a key.
// Before each key it looks at the files the program writes: a file that changed must be
// complete, and no unfinished file may stay beside them. Now and then it makes a coming file
// operation fail. With its keys used up it ends the program once, then answers Esc.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <deque>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/bios_keyboard.h"
#include "platform/host.h"
#include "platform/leave.h"
#include "platform/pc.h"
#include "tests/reliability/scratch_dir.h"
#include "tests/support/keys.h"
#include "tests/support/menu_checks.h"
#include "tests/support/scripted_host.h"

namespace brelix::testing {

namespace key = test::key;

// Keys with their weights: digits and hemisphere letters most, then the keys that move and
// commit, the function keys, and the keys inside the help viewer and the picker.
struct WeightedKey {
  platform::Keystroke key;
  int weight;
};

inline std::vector<WeightedKey> MonkeyKeys() {
  using platform::Scan;
  std::vector<WeightedKey> keys;
  for (char c = '0'; c <= '9'; ++c) keys.push_back({key::Letter(c), 30});
  for (char c = 'A'; c <= 'X'; ++c) keys.push_back({key::Letter(c), 3});
  for (char c : {'N', 'S', 'E', 'W'}) keys.push_back({key::Letter(c), 12});
  for (char c : {'n', 's', 'e', 'w', 'y', 'z', 'Y', 'Z', '-', '+', '!', '/'}) {
    keys.push_back({key::Letter(c), 1});
  }
  keys.push_back({key::Colon, 25});
  keys.push_back({key::Space, 25});
  keys.push_back({key::FullStop, 15});
  keys.push_back({key::Comma, 5});
  keys.push_back({key::Backspace, 15});
  keys.push_back({key::Enter, 40});
  keys.push_back({key::Tab, 30});
  keys.push_back({key::Esc, 8});
  const std::pair<Scan, int> extended[] = {
      {Scan::ShiftTab, 20}, {Scan::CtrlTab, 4}, {Scan::Up, 30}, {Scan::Down, 30}, {Scan::Left, 15},
      {Scan::Right, 15},    {Scan::Home, 8},    {Scan::End, 8}, {Scan::Ins, 6},   {Scan::Del, 8},
      {Scan::PgUp, 6},      {Scan::PgDn, 6},    {Scan::F1, 6},  {Scan::F3, 6},    {Scan::F5, 10},
      {Scan::F7, 6},        {Scan::F9, 4},      {Scan::F11, 6}, {Scan::F12, 6},   {Scan::AltF11, 5},
      {Scan::AltF12, 5},    {Scan::F2, 1},      {Scan::F4, 1},  {Scan::F10, 1},
  };
  for (const auto& [scan, weight] : extended) keys.push_back({key::Extended(scan), weight});
  return keys;
}

// What a watched file looked like when last seen: changed when any of these differ.
struct FileStamp {
  bool exists = false;
  ino_t inode = 0;
  off_t size = 0;
  std::int64_t mtime_ns = 0;
  bool operator==(const FileStamp&) const = default;
};

inline FileStamp Stamp(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return {};
  return {true, st.st_ino, st.st_size,
          static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

struct MonkeyFigures {
  long keys_sent = 0;
  long runs = 0;        // program starts
  long alt_x = 0;       // normal ends
  long other_ends = 0;  // fatal reports and run-time errors
  long configs_checked = 0;
  long documents_checked = 0;
  long f5_pressed = 0;
  long faults_armed = 0;  // file operations set to fail
};

class MonkeyHost : public test::ScriptedHost {
 public:
  MonkeyHost(std::uint64_t seed, long key_count, const ScratchDir& dir)
      : ScriptedHost({}, test::AfterLastKey::kEndOnceThenAnswerEsc),
        rng_(seed),
        keys_left_(key_count),
        dir_(dir),
        config_(dir / "BRELIX.CFG"),
        document_(dir / "BRELIX.DOC") {
    std::vector<int> weights;
    for (const auto& k : MonkeyKeys()) {
      keys_.push_back(k.key);
      weights.push_back(k.weight);
    }
    pick_ = std::discrete_distribution<int>(weights.begin(), weights.end());
    config_stamp_ = Stamp(config_);
    document_stamp_ = Stamp(document_);
    next_key = [this](platform::Pc& pc) { return NextKey(pc); };
  }

  // At each wait with the keyboard empty: the files looked at, then the next random key.
  std::optional<platform::Keystroke> NextKey(platform::Pc& pc) {
    CheckFiles();
    if (check_directory_) CheckDirectory();
    if (keys_left_ <= 0) return std::nullopt;
    --keys_left_;
    ++figures.keys_sent;
    // Alt-X now and then, so that the program also ends and starts again.
    if (alt_x_(rng_) == 0) {
      Remember(key::Extended(platform::Scan::AltX));
      return key::Extended(platform::Scan::AltX);
    }
    // Now and then one of the next file operations fails: a save or a load under a fault.
    if (arm_fault_(rng_) == 0) {
      pc.dos.FailFileOperation(fault_operation_(rng_));
      ++figures.faults_armed;
    }
    const platform::Keystroke key = keys_[static_cast<std::size_t>(pick_(rng_))];
    Remember(key);
    if (key.character == 0 && key.scan == static_cast<std::uint8_t>(platform::Scan::F5)) {
      ++figures.f5_pressed;
    }
    // After a key that may save, no unfinished file may stay beside the saved ones.
    check_directory_ =
        (key.character == 0 && key.scan == 0x3F) || key.character == 'S' || key.character == 's';
    return key;
  }

  bool KeysLeft() const { return keys_left_ > 0; }
  // Checks the files once more, as the program has left them.
  void CheckFiles() {
    Watch(config_, config_stamp_, figures.configs_checked, &fuzz::SavedMenuFault);
    Watch(document_, document_stamp_, figures.documents_checked, &fuzz::SavedHelpFault);
  }

  // The last keys sent, as (character, scan code) in hex, for the report of a failure.
  std::string RecentKeys() const {
    std::string out;
    char buffer[16];
    for (const auto& k : recent_) {
      std::snprintf(buffer, sizeof buffer, "%02X:%02X ", k.character, k.scan);
      out += buffer;
    }
    return out;
  }

  MonkeyFigures figures;
  std::string fault;  // the first file fault seen

 private:
  void Watch(const std::string& path, FileStamp& last, long& checked,
             const char* (*fault_of)(std::string_view)) {
    const FileStamp now = Stamp(path);
    if (now == last) return;
    last = now;
    ++checked;
    if (!now.exists) {
      if (fault.empty()) fault = path + " disappeared";
      return;
    }
    const char* f = fault_of(ReadBytes(path));
    if (f != nullptr && fault.empty()) fault = f;
  }

  void CheckDirectory() {
    check_directory_ = false;
    for (const std::string& name : dir_.Names()) {
      if (name != "BRELIX.CFG" && name != "BRELIX.DOC" && name != "CITYDATA.TXT" && fault.empty()) {
        fault = "a file left beside the saved ones: " + name;
      }
    }
  }

  void Remember(platform::Keystroke key) {
    recent_.push_back(key);
    if (recent_.size() > 48) recent_.pop_front();
  }

  std::deque<platform::Keystroke> recent_;
  std::mt19937_64 rng_;
  std::uniform_int_distribution<int> alt_x_{0, 19999};
  std::uniform_int_distribution<int> arm_fault_{0, 99};
  std::uniform_int_distribution<int> fault_operation_{1, 70};
  std::vector<platform::Keystroke> keys_;
  std::discrete_distribution<int> pick_;
  long keys_left_;
  bool check_directory_ = false;
  const ScratchDir& dir_;
  std::string config_, document_;
  FileStamp config_stamp_, document_stamp_;
};

}  // namespace brelix::testing
