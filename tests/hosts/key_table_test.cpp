// The tests' key table gives each key as the hosts' BIOS key table does.
#include <gtest/gtest.h>

#include "hosts/support/bios_keys.h"
#include "tests/support/keys.h"

namespace brelix {
namespace {

using platform::HostKey;
namespace key = test::key;

// Compares the keystroke constants that the tests use with the hosts' BIOS key functions, on both
// character and scan code, so that a key in a test stands for what a host would deliver.
bool operator==(platform::Keystroke a, platform::Keystroke b) {
  return a.character == b.character && a.scan == b.scan;
}

TEST(KeyTableTest, AgreesWithTheHostsTable) {
  // Pairs a constant of the tests' table with the host key and modifiers that must produce it.
  struct Case {
    const char* name;
    platform::Keystroke test_key;
    HostKey host_key;
    platform::Modifiers mods;
  };
  const Case cases[] = {
      {"Enter", key::Enter, HostKey::Enter, {}},
      {"Esc", key::Esc, HostKey::Esc, {}},
      {"Backspace", key::Backspace, HostKey::Backspace, {}},
      {"Tab", key::Tab, HostKey::Tab, {}},
      {"Shift-Tab", key::Extended(platform::Scan::ShiftTab), HostKey::Tab, {.shift = true}},
      {"Ctrl-Tab", key::Extended(platform::Scan::CtrlTab), HostKey::Tab, {.ctrl = true}},
      {"Up", key::Up, HostKey::Up, {}},
      {"Down", key::Down, HostKey::Down, {}},
      {"Left", key::Left, HostKey::Left, {}},
      {"Right", key::Right, HostKey::Right, {}},
      {"Home", key::Home, HostKey::Home, {}},
      {"End", key::End, HostKey::End, {}},
      {"PgUp", key::PgUp, HostKey::PgUp, {}},
      {"PgDn", key::PgDn, HostKey::PgDn, {}},
      {"keypad Up", key::Extended(platform::Scan::Up), HostKey::PadUp, {}},
      {"F1", key::F1, HostKey::F1, {}},
      {"F11", key::F11, HostKey::F11, {}},
      {"F12", key::F12, HostKey::F12, {}},
      {"Alt-F11", key::Extended(platform::Scan::AltF11), HostKey::F11, {.alt = true}},
  };
  for (const Case& c : cases) {
    const auto bios = platform::BiosKeystroke(c.host_key, c.mods);
    // Stops the test here, because the next line dereferences the result.
    ASSERT_TRUE(bios) << c.name;
    EXPECT_TRUE(c.test_key == *bios) << c.name;
  }
  const std::pair<platform::Keystroke, char> typed[] = {
      {key::Space, ' '}, {key::Colon, ':'},   {key::FullStop, '.'},
      {key::Comma, ','}, {key::LetterS, 's'}, {key::CapitalS, 'S'},
  };
  // These compare two parts of the tests' own table: the named constant and what key::Typed makes
  // of the same character.
  for (const auto& [test_key, c] : typed) {
    EXPECT_TRUE(test_key == key::Typed(c)) << c;
  }
  // Alt with a letter has a host function of its own, so it cannot be a row of the table above.
  EXPECT_TRUE(key::Extended(platform::Scan::AltX) == *platform::BiosAltKeystroke('x'));
}

}  // namespace
}  // namespace brelix
